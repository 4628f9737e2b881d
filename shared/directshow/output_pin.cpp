/*
 * Connects an output pin to a receiver and carries blocks of bytes across. Connect goes through
 * the types, try_type settles one with the receiver, and agree_on_allocator then finds the memory
 * for the samples; a try that fails is undone before the next. The outcome stands in link_, and a
 * streaming thread calls deliver on its own copy of that.
 */
#include "shared/directshow/output_pin.h"

#include <uuids.h>
#include <vfwmsgs.h>

#include <cstring>

HRESULT downstream_link::deliver(std::span<const std::byte> bytes, REFERENCE_TIME start, REFERENCE_TIME stop) const {
    com_ptr<IMediaSample> sample;
    // When only one buffer was granted, this waits until the previous sample has been released. It
    // fails once the allocator is decommitted.
    if (const HRESULT result = allocator->GetBuffer(sample.put(), nullptr, nullptr, 0); FAILED(result))
        return result;
    BYTE* buffer = nullptr;
    if (FAILED(sample->GetPointer(&buffer)) || sample->GetSize() < std::ssize(bytes))
        return E_OUTOFMEMORY;
    std::memcpy(buffer, bytes.data(), bytes.size());
    sample->SetActualDataLength(LONG(bytes.size()));
    sample->SetTime(&start, &stop);
    sample->SetSyncPoint(TRUE);
    return input->Receive(sample.get());
}

STDMETHODIMP output_pin::Connect(IPin* receiver, const AM_MEDIA_TYPE* type) {
    if (!receiver)
        return E_POINTER;
    auto_sync locked(lock());
    if (const HRESULT refusal = check_free(); FAILED(refusal))
        return refusal;
    if (type && type->formattype != GUID_NULL)
        return try_type(*receiver, *type);
    for (const media_type& candidate : candidate_types(*receiver))
        if (SUCCEEDED(try_type(*receiver, candidate.view())))
            return S_OK;
    return VFW_E_NO_ACCEPTABLE_TYPES;
}

std::vector<media_type> output_pin::candidate_types(IPin& receiver) {
    // The pin's own offers come first, so the receiver's types matter only when none of these
    // connects.
    std::vector<media_type> candidates = offered_types();
    com_ptr<IEnumMediaTypes> theirs;
    if (SUCCEEDED(receiver.EnumMediaTypes(theirs.put())))
        for (AM_MEDIA_TYPE* next = nullptr; theirs->Next(1, &next, nullptr) == S_OK;)
            candidates.emplace_back(*unique_media_type(next));
    return candidates;
}

HRESULT output_pin::try_type(IPin& receiver, const AM_MEDIA_TYPE& type) {
    if (!accepts(type))
        return VFW_E_TYPE_NOT_ACCEPTED;
    // The receiver may already ask about the connection while it considers it.
    peer = com_ptr<IPin>::share(&receiver);
    agreed_type.emplace(type);
    HRESULT result = receiver.ReceiveConnection(this, &type);
    if (SUCCEEDED(result)) {
        result = agree_on_allocator();
        // The receiver already counts itself as connected by now, so it has to be told that the
        // connection failed.
        if (FAILED(result))
            receiver.Disconnect();
    }
    if (FAILED(result))
        drop_connection();
    return result;
}

HRESULT output_pin::agree_on_allocator() {
    link_.pin = peer;
    link_.input = peer.query<IMemInputPin>();
    if (!link_.input)
        return VFW_E_NO_TRANSPORT;
    // The receiver's own allocator has precedence; the system's memory allocator serves when that
    // one is missing or does not suit.
    if (SUCCEEDED(link_.input->GetAllocator(link_.allocator.put())) && use_allocator())
        return S_OK;
    CoCreateInstance(CLSID_MemoryAllocator, nullptr, CLSCTX_INPROC_SERVER, IID_IMemAllocator,
                     link_.allocator.put_void());
    return use_allocator() ? S_OK : E_FAIL;
}

bool output_pin::use_allocator() {
    // An allocator may grant other figures than those asked for. With 256 frames of 4 bytes, 1024
    // are wanted, and a grant of 512 is refused.
    ALLOCATOR_PROPERTIES wanted{.cBuffers = 1, .cbBuffer = buffer_bytes(), .cbAlign = 1}, granted{};
    return link_.allocator && SUCCEEDED(link_.allocator->SetProperties(&wanted, &granted)) && granted.cBuffers >= 1 &&
           granted.cbBuffer >= buffer_bytes() && SUCCEEDED(link_.input->NotifyAllocator(link_.allocator.get(), FALSE));
}

void output_pin::drop_connection() {
    link_ = {};
    pin_base::drop_connection();
}
