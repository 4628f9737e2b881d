// A pin that samples are pushed into. A derived class says which types it accepts, and implements `Receive`.
#pragma once

#include "shared/directshow/pin_base.h"

class input_pin : public pin_base, public IMemInputPin {
public:
    STDMETHODIMP QueryInterface(REFIID id, void** object) override;
    STDMETHODIMP_(ULONG) AddRef() override { return pin_base::AddRef(); }
    STDMETHODIMP_(ULONG) Release() override { return pin_base::Release(); }
    STDMETHODIMP ReceiveConnection(IPin* connector, const AM_MEDIA_TYPE* type) override;

    STDMETHODIMP GetAllocator(IMemAllocator** allocator) override;
    STDMETHODIMP NotifyAllocator(IMemAllocator* allocator, BOOL read_only) override;
    STDMETHODIMP GetAllocatorRequirements(ALLOCATOR_PROPERTIES*) override { return E_NOTIMPL; }
    STDMETHODIMP ReceiveMultiple(IMediaSample** samples, LONG count, LONG* processed) override;
    STDMETHODIMP ReceiveCanBlock() override { return S_FALSE; }

protected:
    input_pin(filter_base& owner, const wchar_t* name) : pin_base(owner, PINDIR_INPUT, name) {}
    ~input_pin() = default;

    virtual void on_connected(const AM_MEDIA_TYPE&) {}

private:
    void drop_connection() override;

    com_ptr<IMemAllocator> allocator_;
};
