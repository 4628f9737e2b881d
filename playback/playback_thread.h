// One playback session: a thread that plays a track, and those that follow it without a crossfade.
#pragma once

#include "common/core/thread.h"
#include "contracts/list_info.h"
#include "playback/session_commands.h"

#include <memory>

class crossfade_join;
class engine_core;
class playback_core;
class play_manager;

class playback_thread : private thread {
public:
    // A crossfade's successor is given the point of the outgoing stream at which its first sample is to be heard.
    playback_thread(std::shared_ptr<engine_core> core, list_info track, play_manager* owner,
                    std::shared_ptr<crossfade_join> join = nullptr);
    // Aborts the session and waits for its thread.
    ~playback_thread() override;

    bool start();
    // True once the last report is out and everything is released.
    bool is_finished() const { return finished_; }
    // Starts the session that this one crossfades into. Called on this session's thread.
    bool hand_over(const list_info& next, std::shared_ptr<crossfade_join> join);

    session_commands& control() { return control_; }
    play_manager* owner() const { return owner_; }
    // The component that started the session; its owner asks by it.
    const playback_core* core() const;

private:
    int run() override;

    std::shared_ptr<engine_core> core_;
    list_info first_track_;
    std::shared_ptr<crossfade_join> join_;
    play_manager* owner_;
    session_commands control_;
    std::atomic<bool> finished_ = true;
};
