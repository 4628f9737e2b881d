/*
 * Measures the CPU time of playing a minute of noise against a bare loop that writes the same
 * samples to DirectSound, and the time the player takes to answer a pause, a seek or a stop. Both
 * benchmarks begin a track through start_playing. The first then sleeps until watcher reports the
 * end, while the second sends its commands one by one through answer_watcher, whose callbacks note
 * the time and raise a flag that the sender polls.
 */
#include "bench/support/benchmark.h"
#include "contracts/output.h"
#include "tests/kit/libraries.h"
#include "tests/plugins/output/raw_track.h"

#include <algorithm>
#include <chrono>

namespace {

using clock_type = std::chrono::steady_clock;

// The UI thread has nothing to do here, and must not be counted for polling.
void sleep_until_stopped() {
    while (!watcher.stopped)
        Sleep(200);
}

void start_playing(const std::wstring& path) {
    list_info track;
    track.path = path;
    // Cleared before play: afterwards, it could erase the stop of a session that ended at once,
    // and sleep_until_stopped would wait forever.
    watcher.stopped = false;
    core::get_player(true)->play(track);
}

// The least that a program can do: it has the samples in memory and tops the output up ten times a second.
void stream_bare(std::string_view pcm) {
    const audio_format format;
    const component_ptr<output> device = core::create_output(L"DirectSound");
    while (!pcm.empty()) {
        // The result is the number of bytes taken, which may be less than offered: 0 means that
        // there is no room yet, a negative number a failure.
        const int taken = device->write(&format, pcm.data(), pcm.size());
        if (taken < 0)
            throw std::runtime_error("the output failed");
        pcm.remove_prefix(taken);
        if (taken == 0)
            Sleep(100);
    }
    // The output has taken everything but not yet played it. Without this wait the device would be
    // released early and the bare program would be charged for less than the full minute.
    while (!device->is_drained())
        Sleep(100);
}

class answer_watcher : public static_component<play_callback> {
public:
    // The milliseconds from a command to its report.
    double time(const std::function<void()>& command) {
        Sleep(237); // the output fills up, and the session falls asleep
        // Cleared after the sleep, so that a late report of the previous command does not count,
        // and before the command, which may be answered before it returns.
        answered_ = false;
        const auto asked_at = clock_type::now();
        command();
        while (!answered_)
            Sleep(1);
        return std::chrono::duration<double, std::milli>(answered_at_ - asked_at).count();
    }

private:
    play_manager* get_player() override { return core::get_player(true); }
    void on_pause(const playback_thread*, bool) override { note(); }
    void on_seek(const playback_thread*, double) override { note(); }
    void on_track_stop(const playback_thread*, const list_info&, stop_reason) override { note(); }
    void note() {
        // The time must be stored before the flag, since the waiting thread reads it as soon as it
        // sees the flag. Taken here, it is also free of the 1 ms steps of the polling.
        answered_at_ = clock_type::now();
        answered_ = true;
    }

    clock_type::time_point answered_at_;
    std::atomic<bool> answered_ = false;
};

answer_watcher answers;
pointer_component_registrar<answer_watcher> answers_record(&answers);

} // namespace

BENCHMARK(playing_cost) {
    kit::loaded_libraries libraries(kit::stage::initialised);
    const std::string pcm = kit::to_pcm(kit::noise(60));
    const std::wstring path = kit::temp_file(L"noise.raw", pcm);

    const bench::cost bare = bench::measure_once([&] { stream_bare(pcm); });
    const bench::cost ours = bench::measure_once([&] {
        start_playing(path);
        sleep_until_stopped();
    });
    if (watcher.error >= 0)
        throw std::runtime_error("the session failed");
    bench::report("CPU for a minute of playing, against a bare program", ours.cpu, bare.cpu, 2);
}

BENCHMARK(answering_commands) {
    constexpr double allowed_ms = 20;
    kit::loaded_libraries libraries(kit::stage::initialised);
    // Thirty seconds outlast a round, whose sleeps come to 500 + 4 × 237 = 1,448 ms. A track that
    // ended by itself would be taken for an answer.
    const std::wstring path = kit::temp_file(L"noise.raw", kit::to_pcm(kit::noise(30)));
    play_manager& player = *core::get_player(true);

    double slowest = 0;
    // The second toggle resumes, so that the seek meets a playing track, and the stop comes last
    // because it ends the session.
    const std::function<void()> commands[] = {[&] { player.toggle_pause(); }, [&] { player.toggle_pause(); },
                                              [&] { player.seek(1); }, [&] { player.stop(stop_reason::command); }};
    for (int round = 0; round < 5; ++round) {
        start_playing(path);
        Sleep(500);
        for (const auto& command : commands)
            slowest = std::max(slowest, answers.time(command));
    }
    bench::report("slowest pause, seek or stop, against the time allowed", slowest, allowed_ms, 1, "ms");
}
