/*
 * Makes, cuts and converts sounds held as interleaved doubles, and finds one inside another by
 * exact equality. The generators let silence() size their samples and then fill them in; slice()
 * does the cutting by position, while between() and trim_silence() only work out its frames.
 * hear() looks for short pieces of a track with find() and grows each match frame by frame. Exact
 * comparison is workable because samples on the 16-bit grid pass through 16-bit PCM unchanged.
 */
#include "tests/kit/audio.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <numbers>
#include <ostream>
#include <stdexcept>

namespace kit {
namespace {

size_t frames_in(double seconds, int rate) {
    // Rounded, since a product can fall just below a whole number: 0.29 * 100 gives 28.999...,
    // which truncation would make 28.
    return std::llround(seconds * rate);
}

bool is_silent(const sound& source, size_t frame) {
    auto first = source.samples.begin() + frame * source.channels;
    return std::all_of(first, first + source.channels, [](double sample) { return sample == 0; });
}

} // namespace

sound sound::slice(size_t first_frame, size_t frame_count) const {
    first_frame = std::min(first_frame, frames());
    // Capped by what is left rather than by adding to the start, so the default count, the largest
    // size_t, cannot overflow. Of 100 frames, slice(90, 20) gives 10.
    frame_count = std::min(frame_count, frames() - first_frame);
    auto first = samples.begin() + first_frame * channels;
    return {rate, channels, {first, first + frame_count * channels}};
}

sound sound::between(double from_seconds, double to_seconds) const {
    // The count is the difference of two rounded positions, so pieces that share a boundary in
    // seconds join without a lost or doubled frame.
    return slice(frames_in(from_seconds, rate), frames_in(to_seconds, rate) - frames_in(from_seconds, rate));
}

sound sound::channel(int index) const {
    sound mono{rate, 1};
    for (size_t frame = 0; frame < frames(); ++frame)
        mono.samples.push_back(samples.at(frame * channels + index));
    return mono;
}

sound operator+(sound first, const sound& second) {
    if (first.rate != second.rate || first.channels != second.channels)
        throw std::runtime_error("cannot join sounds of different formats");
    first.samples.insert(first.samples.end(), second.samples.begin(), second.samples.end());
    return first;
}

sound tone(double hertz, double seconds, double amplitude, int rate, int channels) {
    return tones(std::vector<double>(channels, hertz), seconds, amplitude, rate);
}

sound tones(const std::vector<double>& hertz, double seconds, double amplitude, int rate) {
    sound made = silence(seconds, rate, static_cast<int>(hertz.size()));
    for (size_t index = 0; index < made.samples.size(); ++index) {
        // Samples are interleaved: the quotient is the frame, shared by its channels, and the
        // remainder below picks the channel's frequency.
        double time = static_cast<double>(index / hertz.size()) / rate;
        double value = amplitude * std::sin(2 * std::numbers::pi * hertz[index % hertz.size()] * time);
        // Rounds to a multiple of 1/32768. A full-scale peak of +1 would be 32768, which 16 bits
        // cannot hold, so it becomes 32767.
        made.samples[index] = std::clamp(std::round(value * 32768), -32768.0, 32767.0) / 32768;
    }
    return made;
}

sound noise(double seconds, unsigned seed, int rate, int channels) {
    sound made = silence(seconds, rate, channels);
    uint64_t state = seed;
    for (double& sample : made.samples) {
        // A linear congruential generator that wraps at 64 bits. Its high bits are the most
        // random, so the next line takes the top 15.
        state = state * 6364136223846793005u + 1442695040888963407u;
        int value = static_cast<int>(state >> 49) - 16384;
        // The value runs from -16384 to 16383; moving 0 and above up by one gives -16384 to -1 and
        // 1 to 16384, which leaves out 0.
        sample = (value >= 0 ? value + 1 : value) / 32768.0;
    }
    return made;
}

sound silence(double seconds, int rate, int channels) {
    return {rate, channels, std::vector<double>(frames_in(seconds, rate) * channels)};
}

std::string to_pcm(const sound& source, int bits) {
    const double scale = std::ldexp(1, bits - 1);
    std::string bytes;
    for (double sample : source.samples) {
        // The top is one step below full scale: at 16 bits, 1.0 becomes 32767 and -1.0 becomes
        // -32768. At 8 bits the offset makes the values unsigned, with silence at 128.
        int64_t value = std::llround(std::clamp(sample * scale, -scale, scale - 1)) + (bits == 8 ? 128 : 0);
        for (int shift = 0; shift < bits; shift += 8)
            bytes.push_back(static_cast<char>(value >> shift));
    }
    return bytes;
}

sound from_pcm(std::string_view bytes, int bits, int rate, int channels) {
    const size_t width = bits / 8;
    // Dividing before multiplying drops an incomplete last frame: 10 bytes of 16-bit stereo hold 2
    // whole frames, so 4 samples.
    sound read{rate, channels, std::vector<double>(bytes.size() / (width * channels) * channels)};
    for (size_t index = 0; index < read.samples.size(); ++index) {
        uint32_t value = 0;
        // Each byte enters at the top and pushes the earlier ones down, so the sign ends in bit 31
        // at every width and one divisor serves them all. The 16-bit bytes 00 40 give 0x40000000,
        // which reads as 0.5.
        for (char byte : bytes.substr(index * width, width))
            value = value >> 8 | uint32_t{static_cast<uint8_t>(byte)} << 24;
        read.samples[index] = static_cast<int32_t>(bits == 8 ? value ^ 0x8000'0000 : value) / 0x1p31;
    }
    return read;
}

sound trim_silence(const sound& source) {
    size_t first = 0, end = source.frames();
    while (first < end && is_silent(source, first))
        ++first;
    // In a sound of nothing but zeros, `first` has already reached `end`, and the result is empty.
    while (first < end && is_silent(source, end - 1))
        --end;
    return source.slice(first, end - first);
}

size_t longest_silence(const sound& source) {
    size_t longest = 0, current = 0;
    for (size_t frame = 0; frame < source.frames(); ++frame) {
        current = is_silent(source, frame) ? current + 1 : 0;
        longest = std::max(longest, current);
    }
    return longest;
}

std::optional<size_t> find(const sound& whole, const sound& part) {
    if (part.samples.empty() || part.channels != whole.channels)
        return std::nullopt;
    // The sum stands on the left because the sizes are unsigned: subtracting a longer part from a
    // shorter whole would wrap. The earliest match is returned.
    for (size_t frame = 0; frame + part.frames() <= whole.frames(); ++frame)
        if (std::equal(part.samples.begin(), part.samples.end(), whole.samples.begin() + frame * whole.channels))
            return frame;
    return std::nullopt;
}

std::optional<hearing> hear(const sound& recording, const sound& track) {
    if (track.channels != recording.channels || track.rate != recording.rate)
        throw std::runtime_error("cannot look for a track of another format");
    const size_t probe_frames = std::min(track.frames(), frames_in(0.01, track.rate));
    if (probe_frames == 0)
        return std::nullopt;
    // Whether the track's frame is the recording's frame `at` frames later.
    auto same_frame = [&](size_t track_frame, std::ptrdiff_t at) {
        // Signed, since `at` is negative when the recording begins in the middle of the track.
        const std::ptrdiff_t recorded = at + static_cast<std::ptrdiff_t>(track_frame);
        if (recorded < 0 || recorded >= static_cast<std::ptrdiff_t>(recording.frames()))
            return false;
        auto first = track.samples.begin() + track_frame * track.channels;
        return std::equal(first, first + track.channels, recording.samples.begin() + recorded * track.channels);
    };

    // Probes spread over the track, each 10 ms long; every one found grows into the run of equal frames around it.
    constexpr size_t probes = 64;
    std::optional<hearing> best;
    for (size_t index = 0; index < probes; ++index) {
        // The first probe starts at frame 0 and the last ends with the track. One second at 44100
        // Hz has probes of 441 frames, 693 frames apart.
        const size_t start = (track.frames() - probe_frames) * index / (probes - 1);
        // A probe inside the best run is already accounted for, which spares a search through the
        // whole recording.
        if (best && start >= best->first && start + probe_frames <= best->end)
            continue;
        const std::optional<size_t> found = find(recording, track.slice(start, probe_frames));
        if (!found)
            continue;
        // A probe from track frame 1386 found at recording frame 1000 gives -386: the track's
        // first 386 frames precede the recording.
        hearing run{.at = static_cast<std::ptrdiff_t>(*found) - static_cast<std::ptrdiff_t>(start),
                    .first = start,
                    .end = start + probe_frames,
                    .track_frames = track.frames()};
        while (run.first > 0 && same_frame(run.first - 1, run.at))
            --run.first;
        while (run.end < track.frames() && same_frame(run.end, run.at))
            ++run.end;
        // Of runs equally long, the one found first stays.
        if (!best || run.end - run.first > best->end - best->first)
            best = run;
    }
    return best;
}

void PrintTo(const hearing& heard, std::ostream* out) {
    *out << "frames " << heard.first << " to " << heard.end << " of " << heard.track_frames << " unchanged, at frame "
         << heard.at << " of the recording";
}

void PrintTo(const sound& source, std::ostream* out) {
    *out << source.frames() << " frames of " << source.channels << " channels at " << source.rate << " Hz, peak "
         << peak(source) << ", longest silence " << longest_silence(source) << " frames";
}

} // namespace kit
