// Keeps a copy of what a session writes to its output, and hands it to the callbacks at the pace at which it is played:
// without a break to those that record or broadcast it, and in samples to those that draw it.
#pragma once

#include "playback/audio_block.h"
#include "playback/callback_list.h"

#include <cstddef>
#include <optional>
#include <vector>

class audio_tap {
public:
    explicit audio_tap(const callback_list& callbacks) : callbacks_(callbacks) {}

    void set_visual(bool enabled, int interval_ms);
    void add_written(const audio_format& format, audio_block block);
    // The output has dropped its queue.
    void restart();
    // Does to the copy what `output::fade_out` does to the queue.
    void fade_out(int length_ms);
    // Does to the copy what `output::rewrite` does to the queue: `newest` ends where the last write ended.
    void rewrite(audio_block newest);

    // `latency` is the bytes that the output has not played yet.
    void set_latency(int latency);
    bool is_audio_due() const;
    // Each sends its report only when it is due.
    void report_audio(int volume);
    void report_visual();

private:
    // The part of the queue from this position on, at most `bytes` of it, in whole frames.
    audio_block queued_from(std::int64_t position, std::int64_t bytes);
    // Drops what neither report needs any more.
    void drop_reported();

    const callback_list& callbacks_;
    audio_format format_;
    std::int64_t written_ = 0;
    std::int64_t played_ = 0;

    // One copy of what was written, from `queue_start_` to `written_`, which both reports read from their own
    // positions. Positions count the bytes written since the last restart.
    std::vector<std::byte> queue_;
    std::int64_t queue_start_ = 0;
    std::vector<std::byte> scratch_;

    std::int64_t audio_start_ = 0; // of the latest report
    std::int64_t audio_reported_ = 0;
    std::optional<int> last_report_size_;

    std::int64_t visual_start_ = 0;
    std::int64_t visual_reported_ = 0;
    bool visual_enabled_ = false;
    int visual_interval_ms_ = 0;
    // What a fade-out changed in the queue, as it was, from `unfaded_start_` on: the drawing shows the audio unfaded.
    std::vector<std::byte> unfaded_;
    std::int64_t unfaded_start_ = 0;
};
