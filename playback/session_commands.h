// What a session's thread shares with the threads that command it. Safe on any thread.
//
// Every command wakes the session, so it may sleep for as long as its output allows and still answer at once.
#pragma once

#include "common/core/critsec.h"
#include "common/core/handles.h"
#include "contracts/audio_format.h"
#include "contracts/output.h"
#include "contracts/stop_reason.h"

#include <atomic>
#include <optional>

class session_commands {
public:
    // Only the first request counts, and none after the session has ended. A session that is still sounding after its
    // stop, while paused, ends at a second.
    void stop(stop_reason reason);
    // Stops without letting the output play out.
    void abort();
    // A session that has been stopped and still plays out ends at once, with the reason of its stop.
    void cut_short();
    void toggle_pause();
    // Also holds a session that has been stopped and still plays out, since it is heard until it ends.
    void set_paused(bool paused);
    void request_seek(double seconds);
    void set_volume(int volume);
    void set_mute(bool muted);
    // The session's core has lost its owner, so there will be no crossfade into a successor.
    void detach() { detached_ = true; }

    bool is_playing() const { return playing_; }
    // Nothing of the session sounds any more.
    bool has_ended() const { return ended_; }
    bool is_aborted() const { return aborted_; }
    bool is_paused() const { return paused_; }
    bool is_detached() const { return detached_; }
    bool is_muted() const { return muted_; }
    bool can_seek() const { return can_seek_; }
    int volume() const { return volume_; }
    double position() const { return position_; }
    stop_reason reason() const { return reason_; }
    format_info format() const;

    // The rest is for the session's own thread.
    bool has_seek_request() const;
    std::optional<double> take_seek_request();
    // False, and without effect, while a seek request has made the position stale.
    bool publish_position(double seconds);
    void publish_format(const format_info& format);
    void publish_can_seek(bool can_seek) { can_seek_ = can_seek; }
    void publish_end();
    // Ends early at the next command.
    void sleep(int milliseconds) const { WaitForSingleObject(wake_.get(), milliseconds); }

private:
    void wake() { SetEvent(wake_.get()); }

    unique_handle wake_{CreateEventW(nullptr, FALSE, FALSE, nullptr)};
    std::atomic<bool> playing_ = true;
    std::atomic<bool> ended_ = false;
    std::atomic<bool> aborted_ = false;
    std::atomic<bool> paused_ = false;
    std::atomic<bool> detached_ = false;
    std::atomic<bool> muted_ = false;
    std::atomic<bool> can_seek_ = false;
    std::atomic<int> volume_ = full_volume;
    std::atomic<double> position_ = 0;
    std::atomic<stop_reason> reason_ = stop_reason::ended;

    mutable critsec lock_;
    std::optional<double> seek_target_;
    format_info format_{audio_format()};
};
