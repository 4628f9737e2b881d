// The tag of MP3 and MP2 files: ID3 and APE tags are read, ID3v2 is written.
#pragma once

#include "shared/decoding/ape_tag_component.h"

class mpeg_tag final : public ape_tag_component {
public:
    mpeg_tag() : ape_tag_component(L"mp3;mp2", vumo_tag::id3v2) {}

private:
    bool probe(stream& source) override;
};
