// Plays AAC from radio stations, raw files and MP4 files.
#pragma once

#include "shared/decoding/decoder_input.h"

class aac_input final : public decoder_input {
public:
    aac_input() : decoder_input(L"aac;mp4;m4a", L"audio/aac;audio/aacp;audio/x-aac") {}

private:
    std::unique_ptr<decoder> make_decoder(const stream& source) override;
};
