/*
 * Feeds generated sound to an encoder as 16-bit PCM blocks and prepares what is needed to judge
 * the result. `encode` runs a writer from open to close and reports how the writes and the close
 * went, while `cast_bytes` collects the output between the writes. `test_sound` starts with a
 * sweep, and `align` looks for that sweep in the decoded sound to measure the delay and cut it
 * off.
 */
#include "tests/plugins/encoder/support.h"

#include "common/core/config_section.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <numbers>

const wchar_t* source_fields::get_field(const wchar_t* name) {
    // The text returned belongs to the map, so it is valid only until the field is set again or
    // the fields are removed.
    auto found = values_.find(name);
    return found == values_.end() ? L"" : found->second.c_str();
}

writing encode(writer& encoder, writer_use use, const std::wstring& path, const kit::sound& source, tag* fields,
               int block_bytes) {
    const audio_format format(source.channels, source.rate);
    const std::string pcm = kit::to_pcm(source);
    writing result;
    EXPECT_TRUE(encoder.open(use, path.c_str(), fields));
    // The first result other than 0 ends the loop and is kept. The last block may be shorter than
    // the others. The writer is closed even after a failed write.
    for (std::size_t at = 0; at < pcm.size() && result.written == 0; at += block_bytes)
        result.written = encoder.write(&format, &pcm[at], int(std::min<std::size_t>(block_bytes, pcm.size() - at)));
    result.closed = encoder.close();
    return result;
}

std::string cast_bytes(writer& encoder, const kit::sound& source) {
    const audio_format format(source.channels, source.rate);
    const std::string pcm = kit::to_pcm(source);
    std::string taken;
    // Runs after each block and once more after the close, so that the bytes an encoder holds back
    // until then are included.
    auto take = [&] {
        std::string part(encoder.cast_available(), '\0');
        part.resize(encoder.cast_read(part.data(), int(part.size())));
        taken += part;
    };
    EXPECT_TRUE(encoder.open(writer_use::cast, L"c:\\dummy", nullptr));
    for (std::size_t at = 0; at < pcm.size(); at += 2048) {
        EXPECT_EQ(encoder.write(&format, &pcm[at], int(std::min<std::size_t>(2048, pcm.size() - at))), 0);
        take();
    }
    EXPECT_EQ(encoder.close(), 0);
    take();
    return taken;
}

void store_setting(const wchar_t* section, const wchar_t* key, int value) {
    config_section(section).write_int(key, value);
}

kit::sound sweep(double seconds, int rate, int channels) {
    kit::sound made = kit::silence(seconds, rate, channels);
    // Hertz gained per second. The phase below is the integral of 300 + rise * t, hence the half:
    // over 0.15 seconds the rise is 18000, and the pitch ends at 3000 Hz.
    const double rise = (3000.0 - 300.0) / seconds;
    for (std::size_t frame = 0; frame < made.frames(); ++frame) {
        const double time = double(frame) / rate;
        const double value = 0.4 * std::sin(2 * std::numbers::pi * (300.0 * time + rise * time * time / 2));
        // Rounding to multiples of 1/32768 puts each sample on a step of 16-bit sound.
        for (int channel = 0; channel < channels; ++channel)
            made.samples[frame * channels + channel] = std::round(value * 32768) / 32768;
    }
    return made;
}

kit::sound test_sound(int rate, int channels) {
    // The sweep has to outlast the 0.12 seconds that `align` looks at; 0.15 does.
    return sweep(0.15, rate, channels) + kit::tone(700, 0.75, 0.4, rate, channels) +
           kit::tone(1800, 0.07, 0.4, rate, channels);
}

decoded_alignment align(const kit::sound& source, const kit::sound& decoded) {
    // At 44100 Hz the window starts at frame 882 and is 4410 frames long. The source must reach at
    // least to its end.
    const std::size_t first = source.rate / 50, length = source.rate / 10, channels = source.channels;
    decoded_alignment best;
    double least = std::numeric_limits<double>::infinity();
    // Tries delays of up to 4999 frames and stops earlier when the window would run past the
    // decoded samples. If not even the first fits, the delay stays 0.
    for (std::size_t shift = 0; shift < 5000 && (shift + first + length) * channels <= decoded.samples.size();
         ++shift) {
        double difference = 0;
        // A sum that has reached the least so far cannot win, so it is abandoned; of equal sums
        // the earliest delay stays.
        for (std::size_t i = first * channels; i < (first + length) * channels && difference < least; ++i) {
            const double step = source.samples[i] - decoded.samples[i + shift * channels];
            difference += step * step;
        }
        if (difference < least)
            least = difference, best.delay = shift;
    }
    best.aligned = decoded.slice(best.delay);
    return best;
}
