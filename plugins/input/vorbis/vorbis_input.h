// Plays Ogg Vorbis files, links of chained files, and stations, whose every new link is a new song.
#pragma once

#include "shared/decoding/decoder_input.h"

// Ogg audio of any codec may be named ".oga" or served as "audio/ogg": the FLAC input is offered them too, and each
// input refuses the content that is not its own.
inline constexpr const wchar_t* ogg_extensions = L"ogg;oga";

class vorbis_input final : public decoder_input {
public:
    vorbis_input() : decoder_input(ogg_extensions, L"application/ogg;application/x-ogg;audio/ogg") {}

private:
    std::unique_ptr<decoder> make_decoder(const stream& source) override;
};
