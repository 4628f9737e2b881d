// What input and output pins do alike. A pin is a member of its filter, with which it enters itself.
#pragma once

#include "shared/directshow/filter_base.h"
#include "shared/directshow/media_type.h"

// Implements IPin on behalf of a filter, whose lifetime, lock and running state it borrows. A
// derived pin supplies accepts, overrides Connect or ReceiveConnection to suit its direction, and
// extends drop_connection when it holds more than peer and agreed_type.
class pin_base : public IPin {
public:
    STDMETHODIMP QueryInterface(REFIID id, void** object) override;
    // A reference to the pin counts for the filter, since the pin is a member and cannot outlive
    // it.
    STDMETHODIMP_(ULONG) AddRef() override { return filter.AddRef(); }
    STDMETHODIMP_(ULONG) Release() override { return filter.Release(); }

    STDMETHODIMP Connect(IPin*, const AM_MEDIA_TYPE*) override { return E_UNEXPECTED; }
    STDMETHODIMP ReceiveConnection(IPin*, const AM_MEDIA_TYPE*) override { return E_UNEXPECTED; }
    STDMETHODIMP Disconnect() override;
    STDMETHODIMP ConnectedTo(IPin** pin) override;
    STDMETHODIMP ConnectionMediaType(AM_MEDIA_TYPE* type) override;
    STDMETHODIMP QueryPinInfo(PIN_INFO* info) override;
    STDMETHODIMP QueryDirection(PIN_DIRECTION* direction) override;
    STDMETHODIMP QueryId(LPWSTR* id) override;
    STDMETHODIMP QueryAccept(const AM_MEDIA_TYPE* type) override;
    STDMETHODIMP EnumMediaTypes(IEnumMediaTypes** types) override;
    // By DirectShow's convention E_NOTIMPL says that every input pin leads to every output pin.
    STDMETHODIMP QueryInternalConnections(IPin**, ULONG*) override { return E_NOTIMPL; }
    STDMETHODIMP EndOfStream() override { return S_OK; }
    STDMETHODIMP BeginFlush() override { return S_OK; }
    STDMETHODIMP EndFlush() override { return S_OK; }
    STDMETHODIMP NewSegment(REFERENCE_TIME, REFERENCE_TIME, double) override { return S_OK; }

    const std::wstring& name() const { return name_; }
    bool is_connected() const;

protected:
    pin_base(filter_base& owner, PIN_DIRECTION direction, const wchar_t* name);
    // Not virtual, because nothing deletes a pin through this class: Release goes to the filter.
    ~pin_base() = default;

    virtual bool accepts(const AM_MEDIA_TYPE& type) = 0;
    virtual std::vector<media_type> offered_types() { return {}; }
    virtual void drop_connection();

    // S_OK when a connection may be made now.
    HRESULT check_free() const;
    critsec& lock() const { return filter.lock; }

    filter_base& filter;
    // Holds the pin at the other end until drop_connection; null means unconnected.
    com_ptr<IPin> peer;
    std::optional<media_type> agreed_type;

private:
    const PIN_DIRECTION direction_;
    const std::wstring name_;
};
