// libfaad, delivering floats in WAVE channel order. The first frame after an `init` yields no samples.
#pragma once

#include "shared/decoding/decoder.h"

#include <neaacdec.h>

class faad_decoder {
public:
    // From the start of a raw stream. Returns the number of header bytes to skip.
    std::optional<std::size_t> init(std::span<unsigned char> start);
    // From an MP4 track's AudioSpecificConfig.
    bool init_from_config(std::span<unsigned char> config);

    // Decodes the frame at the start of the bytes; false when it is damaged.
    bool decode(std::span<unsigned char> bytes);
    const NeAACDecFrameInfo& frame() const { return frame_; }
    std::span<const float> samples() const { return samples_; }
    // Of the last frame that had samples, or else as the header says.
    void describe(format_info& format) const;

private:
    bool reopen();
    void reorder_channels(std::span<const float> decoded);

    std::unique_ptr<void, decltype(&NeAACDecClose)> handle_{nullptr, NeAACDecClose};
    NeAACDecFrameInfo frame_{};
    unsigned long samplerate_ = 0;
    unsigned char channels_ = 0;
    std::span<const float> samples_;
    std::vector<float> reordered_;
};

// What the library's readers have in common: no 24-bit samples, and no dither.
class aac_reader : public decoder {
public:
    int resolution_for(int wanted) const final { return wanted == resolution_int24 ? resolution_int32 : wanted; }
    bool dithers() const final { return false; }
};
