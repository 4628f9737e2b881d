/*
 * Measures the processor time of the resampler found under the name FIR. Generated stereo noise is
 * fed through it block by block, and the cost is set against sox doing the same conversion, and
 * then against the resampler's own cost on other input. The second benchmark changes only the
 * amplitude, so a higher figure there comes from the sample values and not from the amount of
 * work.
 */
#include "bench/support/benchmark.h"
#include "common/audio/find_resampler.h"
#include "tests/kit/files.h"
#include "tests/kit/libraries.h"

#include <algorithm>
#include <cstdint>
#include <random>

namespace {

constexpr int block_frames = 4096;

template <typename Sample>
std::vector<Sample> stereo_noise(int seconds, double amplitude) {
    // The generator keeps its default seed, so equal arguments give the same samples in each run.
    std::mt19937 random;
    std::uniform_real_distribution<double> uniform(-1, 1);
    std::vector<Sample> samples(2 * 44100 * seconds);
    // For int16_t the cast drops the fraction, so the amplitude must stay below 32768. As a float,
    // 1e-39 lies under the smallest normal value, about 1.18e-38, which makes the samples
    // denormal.
    std::ranges::generate(samples, [&] { return Sample(amplitude * uniform(random)); });
    return samples;
}

// From 44100 to 48000 Hz in the best mode, building the filters included.
template <typename Sample>
double resampling_cpu(const std::vector<Sample>& samples) {
    const audio_format format(2, 44100, 8 * sizeof(Sample),
                              std::is_integral_v<Sample> ? audio_format::integer_pcm : audio_format::ieee_float);
    auto convert = [&] {
        auto fir = find_resampler(L"FIR");
        fir->configure(48000, 0, 16384);
        for (size_t done = 0; done < samples.size(); done += 2 * block_frames) {
            // The last block is usually short: 300 seconds give 26,460,000 samples, which is 3,229
            // blocks of 8,192 and a rest of 8,032 samples, or 16,064 bytes of int16_t.
            const int bytes = int(std::min<size_t>(2 * block_frames, samples.size() - done) * sizeof(Sample));
            audio_format out;
            int out_bytes;
            bench::keep(fir->process(&samples[done], bytes, &out_bytes, &format, &out));
        }
    };
    return bench::measure(convert).cpu;
}

} // namespace

BENCHMARK(fir_resampler_against_sox) {
    kit::loaded_libraries libraries;
    const auto noise = stereo_noise<int16_t>(300, 10000);
    // The file is raw samples without a header, so sox has to be told the rate and the channels.
    const auto file = kit::temp_file(L"noise.s16", {reinterpret_cast<const char*>(noise.data()), 2 * noise.size()});
    const bench::cost sox =
        bench::measure_tool({"sox", "-D", "-r", 44100, "-c", 2, file, "-t", "s16", "-", "rate", "-v", 48000});
    bench::report("five minutes, 44100 to 48000 Hz, against sox rate -v", resampling_cpu(noise), sox.cpu, 1);
}

BENCHMARK(fir_resampler_near_silence) {
    kit::loaded_libraries libraries;
    const double loud = resampling_cpu(stereo_noise<float>(60, 0.5));
    bench::report("digital silence against noise", resampling_cpu(stereo_noise<float>(60, 0)), loud, 1.2);
    bench::report("denormal samples against noise", resampling_cpu(stereo_noise<float>(60, 1e-39)), loud, 1.2);
}
