// A minute of playing while all other processors are busy. It is no test, since a machine that is busier still can
// starve the sound server itself.
#include "bench/support/benchmark.h"
#include "common/core/text.h"
#include "tests/kit/libraries.h"
#include "tests/kit/recorder.h"
#include "tests/plugins/output/raw_track.h"

#include <thread>

namespace {

constexpr int seconds = 60;

// The seconds of the music that do not lie, bit for bit, in their place.
int damaged_seconds(const kit::sound& music, const kit::sound& heard) {
    int damaged = heard.frames() > music.frames();
    for (int second = 0; second < seconds; ++second)
        damaged += heard.between(second, second + 1) != music.between(second, second + 1);
    return damaged;
}

} // namespace

BENCHMARK(dropouts) {
    kit::loaded_libraries libraries(kit::stage::initialised);
    std::vector<std::jthread> load;
    for (unsigned i = 1; i < std::thread::hardware_concurrency(); ++i)
        load.emplace_back([](std::stop_token stop) {
            while (!stop.stop_requested()) {
            }
        });

    const kit::sound music = kit::noise(seconds);
    for (const wchar_t* name : {L"DirectSound", L"WaveOut"}) {
        kit::recorder recorder;
        play_through(name, kit::silence(0.2) + music + kit::silence(0.2));
        bench::report(to_utf8(name) + ", damaged against played",
                      damaged_seconds(music, kit::trim_silence(recorder.stop())), seconds, 0.001);
    }
}
