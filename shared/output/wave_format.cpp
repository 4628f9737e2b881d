/*
 * Describes an audio_format to the Windows sound interfaces and sizes the buffers that hold it.
 * ring_size builds on chunk_size, so a ring is a whole number of chunks and a frame never
 * straddles its end. It also divides by the chunk size, so it needs a format whose frames are not
 * empty.
 */
#include "shared/output/wave_format.h"

#include "contracts/guid.h"

#include <algorithm>

namespace {

constexpr GUID integer_samples = make_guid("{00000001-0000-0010-8000-00AA00389B71}");
constexpr GUID float_samples = make_guid("{00000003-0000-0010-8000-00AA00389B71}");

} // namespace

bool is_well_formed(const audio_format& format) {
    constexpr int most_channels = 256;
    constexpr int highest_rate = 1'000'000;
    // These limits keep the highest byte rate, 256 channels * 8 bytes * 1,000,000 Hz =
    // 2,048,000,000, within a 32-bit int.
    return format.channels > 0 && format.channels <= most_channels && format.samplerate > 0 &&
           format.samplerate <= highest_rate && format.bits > 0 && format.bits <= 64 && format.bits % 8 == 0;
}

bool same_samples(const audio_format& a, const audio_format& b) {
    return a.type == b.type && a.channels == b.channels && a.samplerate == b.samplerate && a.bits == b.bits;
}

WAVEFORMATEXTENSIBLE to_wave_format(const audio_format& format) {
    const bool bursts = format.type == ac3_bursts;
    const audio_format carrier = bursts ? audio_format(2, format.samplerate, 16) : format;
    WAVEFORMATEXTENSIBLE wave{.Format = {.wFormatTag = ac3_bursts,
                                         .nChannels = WORD(carrier.channels),
                                         .nSamplesPerSec = DWORD(carrier.samplerate),
                                         .nAvgBytesPerSec = DWORD(carrier.bytes_per_second()),
                                         .nBlockAlign = WORD(carrier.frame_size()),
                                         .wBitsPerSample = WORD(carrier.bits)}};
    // Bursts leave cbSize at 0, so the structure reads as a plain WAVEFORMATEX and the fields
    // after it do not count.
    if (!bursts) {
        wave.Format.wFormatTag = WAVE_FORMAT_EXTENSIBLE;
        wave.Format.cbSize = sizeof wave - sizeof wave.Format;
        wave.Samples.wValidBitsPerSample = format.bits;
        wave.dwChannelMask = format.mask;
        wave.SubFormat = format.type == audio_format::ieee_float && format.bits == 32 ? float_samples : integer_samples;
    }
    return wave;
}

int chunk_size(const audio_format& format) {
    return 4096 * format.frame_size();
}

int ring_size(const audio_format& format, int milliseconds) {
    constexpr int64_t largest_ring = 128 << 20; // twice the longest that a page offers, at 192000 Hz in 8 channels
    // Multiplied in 64 bits, as a byte rate times milliseconds soon exceeds an int. 500 ms of
    // 16-bit stereo at 44100 Hz want 88200 bytes; 5 chunks of 16384 fit, so the ring gets 81920.
    const int64_t wanted = std::min(int64_t(format.bytes_per_second()) * milliseconds / 1000, largest_ring);
    return int(std::max<int64_t>(wanted / chunk_size(format), 1) * chunk_size(format));
}
