// Keeps a copy of what a session writes to its output, and hands it to the callbacks at the pace at which it is played:
// without a break to those that record or broadcast it, and in samples to those that draw it.
#pragma once

#include "common/core/sync_chunk.h"
#include "playback/audio_block.h"
#include "playback/callback_list.h"

#include <optional>

class audio_tap {
public:
    explicit audio_tap(const callback_list& callbacks) : callbacks_(callbacks) {}

    void set_visual(bool enabled, int interval_ms);
    void add_written(const audio_format& format, audio_block block);
    // The output has dropped its queue.
    void restart();
    // Does to the copy what `output::fade_out` does to the queue.
    void fade_out(int length_ms);

    // `latency` is the bytes that the output has not played yet.
    void set_latency(int latency);
    bool is_audio_due() const;
    // Each sends its report only when it is due.
    void report_audio(int volume);
    void report_visual();

private:
    const callback_list& callbacks_;
    audio_format format_;
    std::int64_t written_ = 0;
    std::int64_t played_ = 0;

    sync_chunk history_; // begins with the latest report
    std::int64_t audio_reported_ = 0;
    std::optional<int> last_report_size_;

    sync_chunk visual_;
    std::int64_t visual_reported_ = 0;
    bool visual_enabled_ = false;
    int visual_interval_ms_ = 0;
};
