// The real engine between a decoder of raw files and a sound device whose clock the test turns.
#pragma once

#include "common/core/core.h"
#include "contracts/play_callback.h"
#include "contracts/playback_core.h"
#include "contracts/playback_settings.h"
#include "tests/kit/audio.h"
#include "tests/kit/libraries.h"
#include "tests/kit/wait.h"

#include <gmock/gmock.h>

#include <atomic>
#include <deque>
#include <mutex>

using lines = std::vector<std::string>;

// One output that the engine has created. It queues half a second.
struct device {
    std::wstring name;
    audio_format format;
    std::string queued;
    std::string played;
    // Such as "seek 2 200", "mute 1" or "fade_out 1000"; last of all "released".
    lines calls;
    bool paused = false;
    bool released = false;
    // The session has to wait for the clock.
    bool starved_of_room = false;
    int thread_priority = 0;

    kit::sound heard() const { return kit::from_pcm(played, format.bits, format.samplerate, format.channels); }
    kit::sound written() const {
        return kit::from_pcm(played + queued, format.bits, format.samplerate, format.channels);
    }
    void play(double seconds);
};

// What the components of the rig share with the test.
struct rig_state {
    std::deque<device> devices;
    // While the clock runs, a device plays a little whenever the session has to wait for it.
    bool clock_runs = true;
    bool writes_fail = false;
    bool input_buffers = false;
    std::string input_request;

    std::deque<list_info> upcoming;
    std::function<void()> when_asked_for_next;
    // Such as "start a", "start b gapless", "next b", "next -", "seek 2", "pause 1", "error 0", "stop a 1".
    lines reports;
    // The frames that the newest device had played at each "start".
    std::vector<size_t> frames_heard_at_start;
    std::vector<play_status> statuses;
    std::string tapped_audio;
    std::vector<std::string> visuals;
    int reports_to_the_other_player = 0;
};

// Locks the state for one expression: `rig()->clock_runs = false`.
class rig {
public:
    rig_state* operator->() const { return &state_; }

private:
    static inline std::recursive_mutex mutex_;
    static inline rig_state state_;
    std::lock_guard<std::recursive_mutex> lock_{mutex_};
};

// These answer `get_next` from `upcoming`. The reports are those of the main one's sessions.
play_manager* scripted_player(bool main = true);

// A 16-bit track. Its decoder declares `declared_seconds` as the duration, or else the true one.
list_info track_of(const std::wstring& title, const kit::sound& audio, std::optional<double> declared_seconds = {});

class engine_test : public testing::Test {
protected:
    ~engine_test() override;

    // Plays the first, and lets the others follow.
    void play(std::deque<list_info> tracks);
    void play_to_the_end(std::deque<list_info> tracks);
    // Plays with the clock stopped until the device is full or the session is draining.
    void play_and_hold(std::deque<list_info> tracks);
    void run_to_the_end();

    static void wait_for(const std::string& report);
    static void wait_for_a_full_device();
    static void wait_for_released_devices();
    static lines reports() { return rig()->reports; }
    static device device_at(size_t index) { return rig()->devices.at(index); }

    kit::loaded_libraries libraries{kit::stage::initialised};
    component_ptr<playback_settings> settings = first_component<playback_settings>();
    component_ptr<playback_core> engine = first_component<playback_core>();
};
