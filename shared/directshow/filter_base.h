// What every DirectShow filter of ours does alike: its references, its state and its place in a graph. A filter is made
// with `new` and starts with one reference. Its pins are members, and share its references and its lock.
#pragma once

#include "common/core/critsec.h"
#include "common/core/handles.h"

#include <strmif.h>

#include <atomic>
#include <string>
#include <vector>

class filter_base : public IBaseFilter {
public:
    STDMETHODIMP QueryInterface(REFIID id, void** object) override;
    STDMETHODIMP_(ULONG) AddRef() override { return ++references_; }
    STDMETHODIMP_(ULONG) Release() override;
    STDMETHODIMP GetClassID(CLSID* id) override;

    STDMETHODIMP Stop() override;
    STDMETHODIMP Pause() override { return activate(State_Paused); }
    STDMETHODIMP Run(REFERENCE_TIME) override { return activate(State_Running); }
    STDMETHODIMP GetState(DWORD timeout, FILTER_STATE* state) override;
    STDMETHODIMP SetSyncSource(IReferenceClock* clock) override;
    STDMETHODIMP GetSyncSource(IReferenceClock** clock) override;

    STDMETHODIMP EnumPins(IEnumPins** pins) override;
    STDMETHODIMP FindPin(LPCWSTR id, IPin** pin) override;
    STDMETHODIMP QueryFilterInfo(FILTER_INFO* info) override;
    STDMETHODIMP JoinFilterGraph(IFilterGraph* graph, LPCWSTR name) override;
    STDMETHODIMP QueryVendorInfo(LPWSTR*) override { return E_NOTIMPL; }

    bool is_stopped() const { return state_ == State_Stopped; }

protected:
    explicit filter_base(const CLSID& class_id) : class_id_(class_id) {}
    virtual ~filter_base() = default;

    // The filter leaves or enters the stopped state; the lock is held.
    virtual HRESULT on_start() { return S_OK; }
    virtual void on_stop() {}

    // Guards the state and the connections. Never held while a sample travels.
    critsec lock;

private:
    friend class pin_base;

    HRESULT activate(FILTER_STATE state);

    const CLSID class_id_;
    std::atomic<ULONG> references_ = 1;
    std::atomic<FILTER_STATE> state_ = State_Stopped;
    std::vector<class pin_base*> pins_;
    com_ptr<IReferenceClock> clock_;
    // The graph owns its filters, so they hold no reference to it.
    IFilterGraph* graph_ = nullptr;
    std::wstring name_;
};

// Answers a COM out-argument with a new reference to `object`, which may be null.
template <class Interface>
HRESULT share_into(Interface** result, std::type_identity_t<Interface>* object) {
    if (!result)
        return E_POINTER;
    *result = com_ptr<Interface>::share(object).detach();
    return S_OK;
}
