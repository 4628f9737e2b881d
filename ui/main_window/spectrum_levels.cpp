/*
 * Turns a block of audio into one level per bar. The block is converted to float samples and cut
 * into equal slices in time order, whose mean amplitude is then put on a decibel scale.
 * Unsupported formats leave every level at 0.
 */
#include "ui/main_window/spectrum_levels.h"

#include "common/audio/dsp.h"

#include <algorithm>
#include <cmath>

namespace {

constexpr double shown_range_db = 35;
constexpr int most_channels = 6;
constexpr int highest_rate = 96000;

int level_of(std::span<const float> samples, double full_scale) {
    double sum = 0;
    for (float sample : samples)
        sum += std::abs(sample);
    // A mean of a tenth of full scale is -20 dB, 15 above the floor, and gives 42. Silence gives
    // minus infinity and so 0.
    const double above_floor = 20 * std::log10(sum / samples.size() / full_scale) + shown_range_db;
    return above_floor > 0 ? static_cast<int>(std::min(above_floor / shown_range_db, 1.0) * full_level) : 0;
}

} // namespace

std::vector<int> spectrum_levels(const audio_format& format, std::span<const std::byte> block, int bar_count) {
    std::vector<int> levels(std::max(bar_count, 0));
    const sample_index type = sample_index_of(format);
    if (levels.empty() || type == sample_none || format.channels < 1 || format.channels > most_channels ||
        format.samplerate > highest_rate)
        return levels;

    const size_t frames = block.size() / format.frame_size();
    std::vector<float> samples(frames * format.channels);
    dsp::read_audio_chunk(type, block.data(), samples.data(), static_cast<int>(frames * format.frame_size()));
    // Whole frames only: 1000 stereo frames on 8 bars make 250 samples each. With fewer frames
    // than bars it is 0 and the loop does not run.
    const size_t slice = frames / levels.size() * format.channels;
    for (size_t bar = 0; slice > 0 && bar < levels.size(); ++bar)
        levels[bar] = level_of(std::span(samples).subspan(bar * slice, slice), range_of(type).highest);
    return levels;
}
