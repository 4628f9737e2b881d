#include "bench/support/benchmark.h"
#include "common/core/config_section.h"
#include "common/core/core.h"
#include "contracts/multichannel.h"
#include "tests/kit/audio.h"
#include "tests/kit/libraries.h"

namespace {

constexpr int five_one = 13;
constexpr size_t block_bytes = 4096 * audio_format().frame_size();

double cpu_of(const kit::sound& sound) {
    const auto processor = first_component<multichannel>();
    std::string pcm = kit::to_pcm(sound);
    const auto run = [&] {
        audio_format in, out;
        int bytes = 0;
        for (size_t done = 0; done + block_bytes <= pcm.size(); done += block_bytes)
            bench::keep(processor->process(&pcm[done], block_bytes, &bytes, &in, &out));
    };
    return bench::measure(run).cpu;
}

} // namespace

BENCHMARK(multichannel_near_silence) {
    config_section(L"vumo_dsp_multichannel.dll").write_bool(L"enable", true);
    config_section(L"vumo_dsp_multichannel.dll").write_int(L"speaker", five_one);
    kit::loaded_libraries libraries(kit::stage::initialised);
    bench::report("stereo to 5.1, silence after sound against noise", cpu_of(kit::noise(1) + kit::silence(119)),
                  cpu_of(kit::noise(120)), 1.2);
}
