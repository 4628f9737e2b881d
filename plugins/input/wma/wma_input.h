// Plays Windows Media Audio, as integers of the width that the file declares.
#pragma once

#include "shared/decoding/decoder_input.h"
#include "shared/ffmpeg/av_decoder.h"

// The input makes a new decoder for each stream, and that decoder takes its output width from the
// demuxed track.
inline constexpr const wchar_t* wma_extensions = L"wma;asf";

class wma_decoder final : public av_decoder {
public:
    wma_decoder() : av_decoder("asf") {}

    // A track that declares 24 bits plays as 24-bit integers; one with 16 or fewer, or with 0,
    // plays as 16-bit ones.
    int resolution_for(int) const override {
        return demuxer().track().codecpar->bits_per_coded_sample > 16 ? resolution_int24 : resolution_int16;
    }
    bool dithers() const override { return false; }
};

class wma_input final : public decoder_input {
public:
    wma_input() : decoder_input(wma_extensions) {}

private:
    std::unique_ptr<decoder> make_decoder(const stream&) override { return std::make_unique<wma_decoder>(); }
};
