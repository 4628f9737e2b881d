/*
 * Compares the CPU time of two equalizers with that of ten chained sox equalizers on the same two
 * minutes of noise, and the time each needs for silence after sound with its own time for noise.
 * Both are wrapped in one function type, so that a single loop can measure them. Their settings
 * are written before the libraries are loaded.
 */
#include "bench/support/benchmark.h"
#include "common/audio/dsp_chain.h"
#include "common/core/config_section.h"
#include "common/core/core.h"
#include "contracts/equalizer.h"
#include "tests/kit/audio.h"
#include "tests/kit/files.h"
#include "tests/kit/libraries.h"

namespace {

// A whole number of frames, so that no block splits one.
constexpr size_t block_bytes = 4096 * audio_format().frame_size();

using effect = std::function<void(void* data, int bytes)>;

// The equalizers work in place, so each run starts from a new copy of the samples; otherwise it
// would filter what the last run left. The final block may be shorter.
double cpu_of(const effect& process, const std::string& pcm) {
    std::string work;
    const auto run = [&] {
        for (size_t done = 0; done < work.size(); done += block_bytes)
            process(&work[done], int(std::min(block_bytes, work.size() - done)));
    };
    return bench::measure(run, [&] { work = pcm; }).cpu;
}

double cpu_of_sox(const std::string& pcm) {
    kit::command words{"sox", "-D", "-r", 44100, "-c", 2, kit::temp_file(L"noise.s16", pcm), "-t", "s16", "-"};
    // Doubling from 31.25 gives ten bands, the last at 16,000 Hz, as 32,000 is past the end.
    for (double hertz = 31.25; hertz < 20000; hertz *= 2)
        words = words + kit::command{"equalizer", hertz, "1o", -3};
    return bench::measure_tool(words).cpu;
}

} // namespace

BENCHMARK(equalizers_against_sox) {
    config_section(L"vumo_dsp_equalizer.dll").write(L"apply", L"on");
    config_section(L"vumo_dsp_equalizer.dll").write(L"bands", L"0,3,3,3,3,3,-3,-3,-3,-3,-3");
    config_section(L"vumo_dsp_equalizer2.dll").write(L"Band61", L"0,3,3,3,3,3,-3,-3,-3,-3,-3");
    kit::loaded_libraries libraries(kit::stage::initialised);
    const auto ten = first_component<equalizer>();
    const auto sixty_one = find_dsp_filter(L"Equalizer 2");
    audio_format format;
    const struct {
        std::string name;
        effect process;
        double limit;
    } equalizers[] = {
        {"10 bands", [&](void* data, int bytes) { ten->process(data, bytes, &format); }, 0.5},
        {"61 bands", [&](void* data, int bytes) { sixty_one->process(data, bytes, &bytes, &format, &format); }, 2},
    };

    const std::string noise = kit::to_pcm(kit::noise(120));
    // In a filter that feeds back its output, silence can leave ever smaller, denormal numbers,
    // which many processors handle slowly.
    const std::string dying_away = kit::to_pcm(kit::noise(1) + kit::silence(119));
    const double sox = cpu_of_sox(noise);
    for (const auto& [name, process, limit] : equalizers) {
        const double ours = cpu_of(process, noise);
        bench::report(name + ", two minutes of stereo, against ten sox equalizers", ours, sox, limit);
        bench::report(name + ", silence after sound against noise", cpu_of(process, dying_away), ours, 1.2);
    }
}
