// Plays Ogg Vorbis files, links of chained files, and stations, whose every new link is a new song.
#pragma once

#include "shared/decoding/decoder_input.h"

class vorbis_input final : public decoder_input {
public:
    vorbis_input() : decoder_input(L"ogg", L"application/ogg;application/x-ogg") {}

private:
    std::unique_ptr<decoder> make_decoder(const stream& source) override;
};
