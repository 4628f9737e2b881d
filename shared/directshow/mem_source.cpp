#include "shared/directshow/mem_source.h"

#include "contracts/guid.h"

#include <vfwmsgs.h>

namespace {

constexpr CLSID class_id = make_guid("{E193D673-55E7-4C9C-A45C-62C61E8438A7}");
constexpr int64_t ticks_per_second = 10'000'000;

struct streaming_job {
    void run() const {
        link.pin->NewSegment(0, INT64_MAX, 1);
        while (const sample_ring::entry* next = ring->front()) {
            if (next->bytes.empty()) {
                link.pin->EndOfStream();
            } else if (link.deliver(next->bytes, next->start, next->stop) != S_OK) {
                ring->close();
                link.pin->EndOfStream();
                return;
            }
            ring->pop();
        }
    }

    downstream_link link;
    std::shared_ptr<sample_ring> ring;
};

DWORD WINAPI streaming_thread(void* argument) {
    const HRESULT entered = CoInitializeEx(nullptr, COINIT_MULTITHREADED);
    std::unique_ptr<streaming_job>(static_cast<streaming_job*>(argument))->run();
    if (SUCCEEDED(entered))
        CoUninitialize();
    return 0;
}

// A thread that is stuck in another filter is left behind, and may come back to this code at any time.
void keep_library_loaded() {
    HMODULE library = nullptr;
    GetModuleHandleExW(GET_MODULE_HANDLE_EX_FLAG_FROM_ADDRESS | GET_MODULE_HANDLE_EX_FLAG_PIN,
                       reinterpret_cast<const wchar_t*>(&class_id), &library);
}

} // namespace

CMemSource::CMemSource(const wchar_t* pin_name) : filter_base(class_id), stream_(*this, pin_name) {}

// The bytes are what they are: a type that describes them otherwise would turn them into noise.
bool CMemSource::CMemSourceStream::accepts(const AM_MEDIA_TYPE& type) {
    const std::optional<audio_format> proposed = pcm_format_of(type);
    return proposed && proposed->channels == format.nChannels && proposed->bits == format.wBitsPerSample &&
           DWORD(proposed->samplerate) == format.nSamplesPerSec;
}

HRESULT CMemSource::set_format(const WAVEFORMATEX* format) {
    auto_sync locked(lock);
    if (stream_.is_connected())
        return VFW_E_ALREADY_CONNECTED;
    if (!format || format->nBlockAlign == 0)
        return E_INVALIDARG;
    stream_.format = *format;
    return S_OK;
}

HRESULT CMemSource::set_buffer_frames(int frames) {
    auto_sync locked(lock);
    if (stream_.is_connected())
        return VFW_E_ALREADY_CONNECTED;
    if (frames < 1)
        return E_INVALIDARG;
    stream_.buffer_frames = frames;
    return S_OK;
}

HRESULT CMemSource::push(const void* data, int bytes) {
    if (!stream_.is_connected())
        return VFW_E_NOT_CONNECTED;
    const auto ring = current_ring();
    for (std::span rest(static_cast<const std::byte*>(data), std::max(bytes, 0)); !rest.empty();) {
        const size_t size = std::min<size_t>(rest.size(), stream_.buffer_bytes());
        const REFERENCE_TIME start = time_reached();
        frames_pushed_ += size / stream_.format.nBlockAlign;
        if (!ring->put(rest.first(size), start, time_reached(), patience))
            return VFW_E_TIMEOUT;
        rest = rest.subspan(size);
    }
    return S_OK;
}

HRESULT CMemSource::end_of_stream() {
    return current_ring()->put({}, 0, 0, patience) ? S_OK : VFW_E_TIMEOUT;
}

bool CMemSource::wait_until_delivered(std::chrono::milliseconds limit) {
    return current_ring()->wait_until_empty(limit);
}

HRESULT CMemSource::on_start() {
    if (!stream_.is_connected())
        return S_OK;
    if (const HRESULT result = stream_.link().allocator->Commit(); FAILED(result))
        return result;
    auto job = std::make_unique<streaming_job>(stream_.link(), ring_);
    thread_.reset(CreateThread(nullptr, 0, streaming_thread, job.get(), 0, nullptr));
    if (!thread_)
        return E_OUTOFMEMORY;
    static_cast<void>(job.release());
    return S_OK;
}

void CMemSource::on_stop() {
    std::exchange(ring_, std::make_shared<sample_ring>())->close();
    if (!thread_)
        return;
    stream_.link().allocator->Decommit();
    if (WaitForSingleObject(thread_.get(), DWORD(patience.count())) != WAIT_OBJECT_0)
        keep_library_loaded();
    thread_.reset();
}

std::shared_ptr<sample_ring> CMemSource::current_ring() {
    auto_sync locked(lock);
    return ring_;
}

REFERENCE_TIME CMemSource::time_reached() const {
    return frames_pushed_ * ticks_per_second / stream_.format.nSamplesPerSec;
}
