// MP3 and MP2 through libmpg123: without a gap where the encoder has noted its delay and padding.
#pragma once

#include "shared/decoding/decoder_input.h"

class mpeg_input final : public decoder_input {
public:
    mpeg_input() : decoder_input(L"mp3;mp2", L"audio/mpeg;audio/x-mpeg;audio/mp3;audio/x-mp3;audio/mpeg3;audio/mp2") {}

private:
    std::unique_ptr<decoder> make_decoder(const stream& source) override;
};
