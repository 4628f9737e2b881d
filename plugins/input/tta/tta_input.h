// Plays TTA files, in the file's own resolution; 8-bit samples are widened to 16 bits.
#pragma once

#include "shared/decoding/decoder_input.h"

class tta_input final : public decoder_input {
public:
    tta_input() : decoder_input(L"tta") {}

private:
    std::unique_ptr<decoder> make_decoder(const stream& source) override;
};
