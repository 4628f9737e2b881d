// WAV, FLAC (also in Ogg), AC-3 and DTS. Their tags are read, not written.
#pragma once

#include "shared/decoding/basic_tag.h"
#include "shared/decoding/decoder_input.h"

class ffmpeg_input final : public decoder_input {
public:
    ffmpeg_input();

private:
    std::unique_ptr<decoder> make_decoder(const stream& source) override;
};

class ffmpeg_tag final : public basic_tag {
public:
    ffmpeg_tag();

private:
    bool read(stream& source, const list_info* track) override;
};
