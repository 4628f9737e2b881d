// Brings what a player plays into the session: one FIFO in the engine's list for each playback session, filled with
// the played sound as 16-bit stereo at 44100 Hz. Called on the playback threads, two at once during a crossfade. The
// FIFO and track maps are guarded by the engine lock, the converters and resamplers by locks of their own; the engine
// lock is taken first.
#pragma once

#include "common/core/critsec.h"
#include "contracts/format_converter.h"
#include "contracts/list_info.h"
#include "contracts/play_callback.h"
#include "contracts/resampler.h"

#include <cstdint>
#include <map>
#include <vector>

class sync_chunk;

class player_tap final : public static_component<play_callback> {
public:
    explicit player_tap(bool main) : main_(main) {}

    play_manager* get_player() override;
    void on_track_start(const playback_thread* session, const list_info& track, bool track_changed) override;
    void on_track_stop(const playback_thread* session, const list_info& track, stop_reason reason) override;
    void on_pause(const playback_thread* session, bool paused) override;
    void on_audio(const playback_thread* session, const audio_format& format, const void* data, int bytes,
                  int pending) override;

private:
    bool wanted() const;
    void remove_fifo_of(const playback_thread* session);
    void release_converters(const playback_thread* session);
    std::wstring title_of(const playback_thread* session);
    // Under the converter lock. Each session has its own output block, which its thread reads after the lock.
    void mono_to_stereo(const audio_format& format, const void* data, int bytes, std::vector<std::int16_t>& stereo);

    bool main_;
    std::map<const playback_thread*, sync_chunk*> fifos_;
    std::map<const playback_thread*, list_info> tracks_;
    critsec converter_lock_, resampler_lock_;
    std::map<const playback_thread*, component_ptr<format_converter>> converters_;
    std::map<const playback_thread*, component_ptr<resampler>> resamplers_;
    std::vector<float> mono_block_;
    std::map<const playback_thread*, std::vector<std::int16_t>> stereo_blocks_;
};
