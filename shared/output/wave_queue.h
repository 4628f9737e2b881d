// Feeds a waveOut device from a ring, in headers so small that what is queued can still be changed. It never waits and
// has no thread: its owner polls it, and serialises the calls.
#pragma once

#include "contracts/audio_format.h"
#include "shared/output/ring_parts.h"

#include <windows.h>

#include <mmsystem.h>

#include <list>
#include <memory>
#include <optional>
#include <string>
#include <vector>

// A device number is an index into this list, which begins with the wave mapper.
std::vector<std::wstring> wave_device_names();

// Drivers let their byte position wrap at various powers of two. This is the position, of all that agree with the
// report in their low bits, that lies closest to `nearby`.
int64_t unwrap_position(uint32_t reported, int64_t nearby);

class wave_queue {
public:
    // What a drain sends after the last audio. A link that carries bursts gets nothing that it did not ask for.
    enum class drain_end { as_written, with_silence };

    // Null when the device is missing or refuses the format.
    static std::unique_ptr<wave_queue> open(int device, const audio_format& format, int buffer_ms,
                                            drain_end end = drain_end::as_written);
    ~wave_queue();

    // The bytes taken: the whole frames that fit, and none while paused. -1 when the device fails.
    int write(const void* data, int bytes);
    // Writing in two steps: `extend` adds room for such frames to the queue, and once it is filled `submit` plays it.
    ring_parts extend(int bytes);
    bool submit();

    // Also ends a pause.
    void flush();
    void pause(bool paused);
    bool is_paused() const { return paused_; }
    // Also sends the last few bytes, which `submit` keeps for a fuller header, and, when asked for at opening, a little
    // silence once the device has given all of them back; true once it has played that too.
    bool is_drained();
    int get_latency();
    // The bytes written since the queue was opened or flushed that the device has played.
    int64_t played();

    std::span<std::byte> ring() { return play_buffer_; }
    // What has been written and not yet played.
    ring_parts unplayed();

private:
    wave_queue(HWAVEOUT device, const audio_format& format, int buffer_ms, drain_end end);

    void reclaim();
    void reset_device();
    bool submit_down_to(int pending_bytes);
    bool submit_header(std::span<std::byte> audio, DWORD_PTR kind = 0);
    std::optional<int64_t> device_position();

    HWAVEOUT device_;
    int frame_size_;
    std::vector<std::byte> play_buffer_;
    std::list<WAVEHDR> queued_headers_; // oldest first
    std::list<WAVEHDR> free_headers_;
    // Bytes since the last flush.
    int64_t written_ = 0;
    int64_t submitted_ = 0;
    int64_t reclaimed_ = 0;
    bool paused_ = false;
    // Played after the last audio when draining; see is_drained.
    std::vector<std::byte> silence_;
    bool silence_sent_ = false;
    // The silence that the device has played before the audio that follows it.
    int64_t device_lead_ = 0;
};
