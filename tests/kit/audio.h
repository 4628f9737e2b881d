// Sound as plain numbers: making it, cutting it and measuring it.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace kit {

struct sound {
    int rate = 44100;
    int channels = 2;
    // Interleaved; full scale is 1. A 16-bit sample n is exactly n / 32768.
    std::vector<double> samples;

    size_t frames() const { return samples.size() / channels; }
    double seconds() const { return static_cast<double>(frames()) / rate; }
    // Both end early where the sound does.
    sound slice(size_t first_frame, size_t frame_count = std::string::npos) const;
    sound between(double from_seconds, double to_seconds) const;
    sound channel(int index) const;
    bool operator==(const sound&) const = default;
};

// One after the other.
sound operator+(sound first, const sound& second);

// These lie on the 16-bit grid, so that every PCM format but 8 bits holds them exactly.
sound tone(double hertz, double seconds, double amplitude = 0.5, int rate = 44100, int channels = 2);
// One channel for each frequency.
sound tones(const std::vector<double>& hertz, double seconds, double amplitude = 0.5, int rate = 44100);
// White, at most half of full scale, never 0, and the same for the same seed: any slip or gap in it shows.
sound noise(double seconds, unsigned seed = 1, int rate = 44100, int channels = 2);
sound silence(double seconds, int rate = 44100, int channels = 2);

// Little-endian integers of 8 (unsigned), 16, 24 or 32 bits.
std::string to_pcm(const sound& source, int bits = 16);
sound from_pcm(std::string_view bytes, int bits = 16, int rate = 44100, int channels = 2);

// Less the frames of exact zeros at both ends.
sound trim_silence(const sound& source);
// The longest run of frames of exact zeros.
size_t longest_silence(const sound& source);
// The frame at which `part` lies in `whole`, bit for bit.
std::optional<size_t> find(const sound& whole, const sound& part);

// Where a track lies in a recording, and the longest run of its frames that arrived there unchanged. Frames outside the
// run were changed (by a fade, say), lost, or never recorded. Noise places a track at one frame; a tone does not.
struct hearing {
    // The recording's frame that holds, or would hold, the track's first frame. Negative before the recording.
    std::ptrdiff_t at = 0;
    // The run, in the track's frames: [first, end).
    size_t first = 0;
    size_t end = 0;
    size_t track_frames = 0;

    bool is_whole() const { return first == 0 && end == track_frames; }
    // The recording's frame just after the track's last one, were it all heard.
    std::ptrdiff_t track_end() const { return at + static_cast<std::ptrdiff_t>(track_frames); }
};
// Nothing when no stretch of 10 ms of the track arrived unchanged.
std::optional<hearing> hear(const sound& recording, const sound& track);

double peak(const sound& source);
double rms(const sound& source);
double decibels(double amplitude_ratio);
// These two look at the first channel; see sound::channel.
double amplitude_at(const sound& source, double hertz);
// To within a fraction of 1 Hz, given a second of sound.
double dominant_frequency(const sound& source);
// Which of `tones` sounds loudest in each tenth of a second where one of them is heard, in the recording's order: a
// track of rising tones that is heard once, from its start on, gives a rising list, and one that starts again does not.
std::vector<double> tones_heard(const sound& recording, const std::vector<double>& tones);
// What keeps a recording of rising `tones` from being one hearing of them, from the first to the last, with no gap of
// 10 ms or more: "started again", "the last tone is not heard", "a gap of N ms", joined by "; ". Empty when nothing.
std::string flaws_in_rising_tones(const sound& recording, const std::vector<double>& tones);

// How far the difference lies below the reference, in dB, where the two overlap; infinite when there is none.
double snr(const sound& reference, const sound& actual);
// The same, at the best shift of up to `max_shift_frames` either way.
double aligned_snr(const sound& reference, const sound& actual, int max_shift_frames = 4096);

// How GoogleTest prints a sound and a hearing.
void PrintTo(const sound& source, std::ostream* out);
void PrintTo(const hearing& heard, std::ostream* out);

} // namespace kit
