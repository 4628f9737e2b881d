// Hears what the playback sessions of one player do.
//
// Reports come on the session's thread, from two at once during a crossfade. Their arguments are valid during the call
// only: a window copies what it needs under a lock of its own and posts itself a message.
#pragma once

#include "contracts/audio_format.h"
#include "contracts/component.h"
#include "contracts/list_info.h"
#include "contracts/play_status.h"
#include "contracts/stop_reason.h"

class play_manager;

// A playback session. Outside the engine its address only serves to tell sessions apart.
class playback_thread;

enum class play_error : int {
    stream = 0, // the path could not be opened
    input = 1,  // no decoder accepts the stream
    output = 2, // the output could not be created, or failed to take data
};

class play_callback : public component {
public:
    static constexpr GUID kind = make_guid("{5590E344-DFB5-4629-9CA0-52AB9DE3BCE0}");

    // The player whose sessions report here.
    virtual play_manager* get_player() = 0;

    // A session's first track has been opened, or (`track_changed`) one that follows gaplessly begins to be heard.
    virtual void on_track_start(const playback_thread*, const list_info& /*track*/, bool /*track_changed*/) {}
    // The last report of a session, sent exactly once.
    virtual void on_track_stop(const playback_thread*, const list_info& /*track*/, stop_reason) {}
    // The session has asked its player for the next track; `next` is null when there is none.
    virtual void on_next_track(const playback_thread*, const list_info& /*current*/, const list_info* /*next*/) {}
    virtual void on_seek(const playback_thread*, double /*position*/) {}
    virtual void on_pause(const playback_thread*, bool /*paused*/) {}
    // Always followed by `on_track_stop`.
    virtual void on_error(const playback_thread*, play_error) {}
    // The input's format, right after `on_track_start`.
    virtual void on_format(const playback_thread*, const format_info&) {}
    // About ten times a second.
    virtual void on_status(const playback_thread*, const play_status&) {}
    // The audio that begins at the play position; main player only.
    virtual void on_visual(const playback_thread*, const audio_format&, const void* /*data*/, int /*bytes*/) {}
    // Consecutive stretches of the audio played, every 0.1 s, scaled by the volume but not by mute. `pending` is the
    // bytes played since the previous report, less that report's size.
    virtual void on_audio(const playback_thread*, const audio_format&, const void* /*data*/, int /*bytes*/,
                          int /*pending*/) {}
};
