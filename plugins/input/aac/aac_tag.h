// The tags of AAC files.
#pragma once

#include "shared/decoding/ape_tag_component.h"

// Raw files: ID3 and APE tags are read, ID3v2 is written.
class aac_tag final : public ape_tag_component {
public:
    aac_tag() : ape_tag_component(L"aac", vumo_tag::id3v2) {}

private:
    bool probe(stream& source) override;
};

// Read-only.
class mp4_tag final : public basic_tag {
public:
    mp4_tag() : basic_tag(L"mp4;m4a") {}

private:
    bool read(stream& source, const list_info* track) override;
};
