/*
 * Drives the engine from the test's thread and waits on what the rig records, since sessions run
 * on threads of their own. The clock is set before a track starts: running for a whole play,
 * stopped to hold a full device.
 */
#include "tests/playback/rig.h"

#include <algorithm>

namespace {

void require(const std::string& what, const std::function<bool()>& condition) {
    // Thrown, so that a wait that runs out ends the test from inside a helper.
    if (!kit::wait_until(condition))
        throw std::runtime_error("no " + what + " after " + testing::PrintToString(rig()->reports));
}

} // namespace

engine_test::~engine_test() {
    // A test may have given its engine up.
    if (engine)
        engine->stop(stop_reason::command);
}

void engine_test::play(std::deque<list_info> tracks) {
    const list_info first = tracks.front();
    tracks.pop_front();
    // Set first, as the session may ask for the next track at once.
    rig()->upcoming = tracks;
    ASSERT_TRUE(engine->play(first, scripted_player()));
}

void engine_test::play_to_the_end(std::deque<list_info> tracks) {
    rig()->clock_runs = true;
    play(std::move(tracks));
    run_to_the_end();
}

void engine_test::play_and_hold(std::deque<list_info> tracks) {
    rig()->clock_runs = false;
    // Without this count the wait could settle for the device of an earlier track.
    const size_t earlier_devices = rig()->devices.size();
    play(std::move(tracks));
    require("device", [&] { return rig()->devices.size() > earlier_devices; });
    wait_for_a_full_device();
}

void engine_test::run_to_the_end() {
    rig()->clock_runs = true;
    require("end", [&] { return !engine->is_playing(); });
    wait_for_released_devices();
}

void engine_test::wait_for(const std::string& report) {
    require(report, [&] { return std::ranges::count(reports(), report) > 0; });
}

void engine_test::wait_for_a_full_device() {
    require("full device", [] { return rig()->devices.back().starved_of_room; });
}

void engine_test::wait_for_released_devices() {
    require("release", [] { return std::ranges::all_of(rig()->devices, &device::released); });
}
