// A play manager's handle on the playback engine; every lookup creates one. Each `play` starts a session on a thread of
// its own, and the other operations concern the latest session. A session is never stopped by being replaced or by
// `release`: it plays on until it is stopped or ends, which is what lets two of them crossfade.
//
// Safe on any thread. No operation waits for a session, so a play manager may call them with its lock held.
#pragma once

#include "contracts/audio_format.h"
#include "contracts/component.h"
#include "contracts/list_info.h"
#include "contracts/stop_reason.h"

#include <optional>

class play_manager;

class playback_core : public component {
public:
    static constexpr GUID kind = make_guid("{7997B2E7-97B5-406F-89BB-561DAB4F86A7}");

    // Copies the track. The session asks `owner` for the tracks that follow and reports to that player's callbacks.
    virtual bool play(const list_info& track, play_manager* owner) = 0;
    virtual void stop(stop_reason reason) = 0;
    virtual void toggle_pause() = 0;
    virtual bool is_paused() = 0;
    virtual bool is_playing() = 0;

    // Seconds heard of the current track.
    virtual double get_position() = 0;
    virtual void seek(double seconds) = 0;
    virtual bool can_seek() = 0;

    // In thousandths. Volume and mute also hold for later sessions; without a session `get_volume` gives 1000.
    virtual void set_volume(int volume) = 0;
    virtual int get_volume() = 0;
    virtual void set_mute(bool muted) = 0;

    // What the input last reported; nothing without a session.
    virtual std::optional<format_info> get_format() = 0;
};
