// How a block of PCM is laid out: interleaved, little-endian frames.
#pragma once

struct audio_format {
    static constexpr int integer_pcm = 1;
    static constexpr int ieee_float = 3;

    constexpr explicit audio_format(int channels = 2, int samplerate = 44100, int bits = 16, int type = integer_pcm,
                                    int mask = 0)
        : type(type), channels(channels), samplerate(samplerate), bits(bits), mask(mask) {}

    constexpr int frame_size() const { return channels * bits / 8; }
    constexpr int bytes_per_second() const { return frame_size() * samplerate; }
    bool operator==(const audio_format&) const = default;

    int type;
    int channels;
    int samplerate;
    int bits;
    int mask; // Windows speaker positions; 0 is the default order for the channel count
};

struct format_info : audio_format {
    double duration = 0; // seconds
    double bitrate = 0;  // kbit/s
};
