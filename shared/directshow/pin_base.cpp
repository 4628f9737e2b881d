/*
 * Answers what a filter graph asks of a pin, from the state that a connection leaves in peer and
 * agreed_type. That state is guarded by the filter's lock, while direction and name never change
 * and need none. What differs between pins comes in through the virtual accepts, offered_types and
 * drop_connection.
 */
#include "shared/directshow/pin_base.h"

#include "shared/directshow/enumerator.h"

#include <vfwmsgs.h>

namespace {

// Whoever receives the type from the enumerator frees it, so it must come from CoTaskMemAlloc.
// Null when no copy could be made.
AM_MEDIA_TYPE* allocated_copy(const media_type& type) {
    unique_media_type copy(static_cast<AM_MEDIA_TYPE*>(CoTaskMemAlloc(sizeof(AM_MEDIA_TYPE))));
    return copy && SUCCEEDED(type.copy_to(*copy)) ? copy.release() : nullptr;
}

} // namespace

pin_base::pin_base(filter_base& owner, PIN_DIRECTION direction, const wchar_t* name)
    : filter(owner), direction_(direction), name_(name) {
    // The filter keeps this address, so a pin must not move while the filter uses it.
    owner.pins_.push_back(this);
}

STDMETHODIMP pin_base::QueryInterface(REFIID id, void** object) {
    if (!object)
        return E_POINTER;
    *object = nullptr;
    return id == IID_IUnknown || id == IID_IPin ? share_into(reinterpret_cast<IPin**>(object), this) : E_NOINTERFACE;
}

STDMETHODIMP pin_base::Disconnect() {
    auto_sync locked(lock());
    if (!filter.is_stopped())
        return VFW_E_NOT_STOPPED;
    if (!peer)
        return S_FALSE;
    drop_connection();
    return S_OK;
}

STDMETHODIMP pin_base::ConnectedTo(IPin** pin) {
    auto_sync locked(lock());
    const HRESULT result = share_into(pin, peer.get());
    return peer ? result : VFW_E_NOT_CONNECTED;
}

STDMETHODIMP pin_base::ConnectionMediaType(AM_MEDIA_TYPE* type) {
    if (!type)
        return E_POINTER;
    auto_sync locked(lock());
    *type = {};
    return agreed_type ? agreed_type->copy_to(*type) : VFW_E_NOT_CONNECTED;
}

STDMETHODIMP pin_base::QueryPinInfo(PIN_INFO* info) {
    if (!info)
        return E_POINTER;
    info->dir = direction_;
    // A name that is too long is cut, and the copy still ends in a zero.
    lstrcpynW(info->achName, name_.c_str(), std::size(info->achName));
    return share_into(&info->pFilter, &filter);
}

STDMETHODIMP pin_base::QueryDirection(PIN_DIRECTION* direction) {
    if (!direction)
        return E_POINTER;
    *direction = direction_;
    return S_OK;
}

STDMETHODIMP pin_base::QueryId(LPWSTR* id) {
    if (!id)
        return E_POINTER;
    *id = static_cast<wchar_t*>(CoTaskMemAlloc((name_.size() + 1) * sizeof(wchar_t)));
    if (!*id)
        return E_OUTOFMEMORY;
    std::copy_n(name_.c_str(), name_.size() + 1, *id);
    return S_OK;
}

STDMETHODIMP pin_base::QueryAccept(const AM_MEDIA_TYPE* type) {
    if (!type)
        return E_POINTER;
    // S_FALSE passes the SUCCEEDED test, so a caller has to compare with S_OK.
    return accepts(*type) ? S_OK : S_FALSE;
}

STDMETHODIMP pin_base::EnumMediaTypes(IEnumMediaTypes** types) {
    auto_sync locked(lock());
    return enumerator<IEnumMediaTypes, media_type, allocated_copy>::create(offered_types(), types);
}

bool pin_base::is_connected() const {
    auto_sync locked(lock());
    return bool(peer);
}

void pin_base::drop_connection() {
    peer.reset();
    agreed_type.reset();
}

// Takes no lock itself: the caller holds it through this check and the change that follows, as
// Connect does.
HRESULT pin_base::check_free() const {
    if (peer)
        return VFW_E_ALREADY_CONNECTED;
    return filter.is_stopped() ? S_OK : VFW_E_NOT_STOPPED;
}
