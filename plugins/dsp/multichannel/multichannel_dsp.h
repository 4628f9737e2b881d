// The multichannel processor. Playback threads call `process` while the UI thread changes the settings; one lock
// covers both, so a change takes effect between blocks. Two sessions that crossfade each have a stream of their own.
#pragma once

#include "common/core/critsec.h"
#include "common/core/per_thread.h"
#include "contracts/multichannel.h"
#include "plugins/dsp/multichannel/multichannel_stream.h"

#include <atomic>

class multichannel_dsp : public static_component<multichannel> {
public:
    static multichannel_dsp& instance();

    // A block whose format has no `channel_layout` passes untouched.
    void* process(void* data, int bytes, int* out_bytes, const audio_format* in, audio_format* out) override;

    bool is_enabled() const { return enabled_; }
    void set_enabled(bool enabled) { enabled_ = enabled; }
    // Dynamic range compression.
    bool get_drc() const { return drc_; }
    void set_drc(bool drc) { drc_ = drc; }
    void set_settings(const multichannel_settings& settings);

    // Both start again from silence: the calling session's stream, or all.
    void restart_session();
    void reconfigure();

    // Of the last block.
    channel_layout get_input_layout();
    int get_input_rate();
    // The highest output levels since the last reading, 1 being full scale.
    channel_mixer::per_speaker read_meters();

private:
    std::atomic<bool> enabled_ = false;
    std::atomic<bool> drc_ = false;
    critsec lock_;
    multichannel_settings settings_;
    channel_layout input_layout_;
    int input_rate_ = 48000;
    per_thread<multichannel_stream> streams_;
};
