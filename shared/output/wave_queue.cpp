#include "shared/output/wave_queue.h"

#include "shared/output/wave_format.h"

#include <utility>

namespace {

constexpr int header_frames = 256;
constexpr int min_submit = 256; // bytes
// A device marks a header done once it has passed the header on, not once it is heard: Wine's 32-bit one then still
// holds some 50 ms of it, and plays them only when more follows. Silence of this length follows the last audio when
// the device has given everything back, so that a drained device has played it all.
constexpr int trailing_silence_ms = 100;
// Marks the headers of that silence, which lie outside the ring.
constexpr DWORD_PTR silence_header = 1;

} // namespace

std::vector<std::wstring> wave_device_names() {
    std::vector<std::wstring> names;
    for (UINT number = 0, count = waveOutGetNumDevs(); number <= count; ++number) {
        WAVEOUTCAPSW capabilities{};
        waveOutGetDevCapsW(number - 1, &capabilities, sizeof capabilities);
        names.emplace_back(capabilities.szPname, wcsnlen(capabilities.szPname, MAXPNAMELEN));
    }
    return names;
}

int64_t unwrap_position(uint32_t reported, int64_t nearby) {
    constexpr int64_t period = 1 << 20;
    return nearby + ((reported - nearby + period / 2) & (period - 1)) - period / 2;
}

std::unique_ptr<wave_queue> wave_queue::open(int device, const audio_format& format, int buffer_ms, drain_end end) {
    const WAVEFORMATEXTENSIBLE wave = to_wave_format(format);
    HWAVEOUT handle = nullptr;
    if (waveOutOpen(&handle, device > 0 ? device - 1 : WAVE_MAPPER, &wave.Format, 0, 0, CALLBACK_NULL))
        return nullptr;
    return std::unique_ptr<wave_queue>(new wave_queue(handle, format, buffer_ms, end));
}

wave_queue::wave_queue(HWAVEOUT device, const audio_format& format, int buffer_ms, drain_end end)
    : device_(device), frame_size_(format.frame_size()), play_buffer_(ring_size(format, buffer_ms)),
      silence_(end == drain_end::with_silence
                   ? size_t(MulDiv(trailing_silence_ms, format.samplerate, 1000)) * frame_size_
                   : 0) {}

wave_queue::~wave_queue() {
    reset_device();
    waveOutClose(device_);
}

int wave_queue::write(const void* data, int bytes) {
    const int taken = copy_into(extend(bytes), data);
    return submit() ? taken : -1;
}

ring_parts wave_queue::extend(int bytes) {
    reclaim();
    const int room = paused_ ? 0 : int(std::ssize(play_buffer_) - (written_ - reclaimed_));
    const int taken = std::clamp(bytes, 0, room) / frame_size_ * frame_size_;
    if (taken > 0 && std::exchange(silence_sent_, false))
        device_lead_ = queued_headers_.empty() ? device_position().value_or(submitted_) - submitted_
                                               : device_lead_ + std::ssize(silence_);
    return parts_of(play_buffer_, std::exchange(written_, written_ + taken), taken);
}

// A device that is running low gets whatever there is; one that is idle or well fed waits for full headers.
bool wave_queue::submit() {
    const bool running_low = !queued_headers_.empty() && submitted_ - reclaimed_ < std::ssize(play_buffer_) / 2;
    return submit_down_to(running_low ? min_submit : header_frames * frame_size_);
}

void wave_queue::flush() {
    reset_device();
    waveOutRestart(device_);
    written_ = submitted_ = reclaimed_ = device_lead_ = 0;
    paused_ = silence_sent_ = false;
}

void wave_queue::pause(bool paused) {
    if (std::exchange(paused_, paused) != paused)
        paused ? waveOutPause(device_) : waveOutRestart(device_);
}

bool wave_queue::is_drained() {
    submit_down_to(0);
    reclaim();
    if (queued_headers_.empty() && submitted_ > 0 && !silence_sent_ && !silence_.empty())
        silence_sent_ = submit_header(silence_, silence_header);
    return queued_headers_.empty();
}

int wave_queue::get_latency() {
    return int(written_ - played());
}

ring_parts wave_queue::unplayed() {
    const int64_t position = played();
    const int64_t first = std::max(position, reclaimed_);
    return parts_of(play_buffer_, first, size_t(written_ - first));
}

void wave_queue::reclaim() {
    while (!queued_headers_.empty() && (queued_headers_.front().dwFlags & WHDR_DONE)) {
        waveOutUnprepareHeader(device_, &queued_headers_.front(), sizeof(WAVEHDR));
        if (queued_headers_.front().dwUser != silence_header)
            reclaimed_ += queued_headers_.front().dwBufferLength;
        free_headers_.splice(free_headers_.end(), queued_headers_, queued_headers_.begin());
    }
}

void wave_queue::reset_device() {
    waveOutReset(device_);
    for (WAVEHDR& header : queued_headers_)
        waveOutUnprepareHeader(device_, &header, sizeof header);
    free_headers_.splice(free_headers_.end(), queued_headers_);
}

bool wave_queue::submit_down_to(int pending_bytes) {
    while (written_ - submitted_ > pending_bytes) {
        // A header ends early at the end of the ring.
        const auto bytes = size_t(std::min<int64_t>(written_ - submitted_, header_frames * frame_size_));
        const std::span<std::byte> audio = parts_of(play_buffer_, submitted_, bytes)[0];
        if (!submit_header(audio))
            return false;
        submitted_ += std::ssize(audio);
    }
    return true;
}

bool wave_queue::submit_header(std::span<std::byte> audio, DWORD_PTR kind) {
    if (free_headers_.empty())
        free_headers_.emplace_back();
    WAVEHDR& header = free_headers_.front();
    header = {.lpData = reinterpret_cast<char*>(audio.data()),
              .dwBufferLength = DWORD(audio.size()),
              .dwBytesRecorded = DWORD(audio.size()),
              .dwUser = kind};
    if (waveOutPrepareHeader(device_, &header, sizeof header))
        return false;
    if (waveOutWrite(device_, &header, sizeof header)) {
        waveOutUnprepareHeader(device_, &header, sizeof header);
        return false;
    }
    queued_headers_.splice(queued_headers_.end(), free_headers_, free_headers_.begin());
    return true;
}

// All that the device has played, the silence that it was given included.
std::optional<int64_t> wave_queue::device_position() {
    MMTIME time{.wType = TIME_BYTES};
    if (waveOutGetPosition(device_, &time, sizeof time) || time.wType != TIME_BYTES)
        return std::nullopt;
    return unwrap_position(time.u.cb, reclaimed_ + device_lead_);
}

int64_t wave_queue::played() {
    reclaim();
    const std::optional<int64_t> reported = device_position();
    if (!reported)
        return reclaimed_;
    const int64_t position = std::clamp<int64_t>(*reported - device_lead_, 0, submitted_);
    return position - position % frame_size_;
}
