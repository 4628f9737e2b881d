#include "shared/directshow/input_pin.h"

#include <uuids.h>
#include <vfwmsgs.h>

STDMETHODIMP input_pin::QueryInterface(REFIID id, void** object) {
    return id == IID_IMemInputPin ? share_into(reinterpret_cast<IMemInputPin**>(object), this)
                                  : pin_base::QueryInterface(id, object);
}

STDMETHODIMP input_pin::ReceiveConnection(IPin* connector, const AM_MEDIA_TYPE* type) {
    if (!connector || !type)
        return E_POINTER;
    auto_sync locked(lock());
    if (const HRESULT refusal = check_free(); FAILED(refusal))
        return refusal;
    if (!accepts(*type))
        return VFW_E_TYPE_NOT_ACCEPTED;
    peer = com_ptr<IPin>::share(connector);
    agreed_type.emplace(*type);
    on_connected(*type);
    return S_OK;
}

STDMETHODIMP input_pin::GetAllocator(IMemAllocator** allocator) {
    auto_sync locked(lock());
    if (!allocator_)
        CoCreateInstance(CLSID_MemoryAllocator, nullptr, CLSCTX_INPROC_SERVER, IID_IMemAllocator,
                         allocator_.put_void());
    return allocator_ ? share_into(allocator, allocator_.get()) : VFW_E_NO_ALLOCATOR;
}

STDMETHODIMP input_pin::NotifyAllocator(IMemAllocator* allocator, BOOL) {
    auto_sync locked(lock());
    allocator_ = com_ptr<IMemAllocator>::share(allocator);
    return allocator ? S_OK : E_POINTER;
}

STDMETHODIMP input_pin::ReceiveMultiple(IMediaSample** samples, LONG count, LONG* processed) {
    if (!samples || !processed)
        return E_POINTER;
    for (*processed = 0; *processed < count; ++*processed)
        if (const HRESULT result = Receive(samples[*processed]); result != S_OK)
            return result;
    return S_OK;
}

void input_pin::drop_connection() {
    allocator_.reset();
    pin_base::drop_connection();
}
