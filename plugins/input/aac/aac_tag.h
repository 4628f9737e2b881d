// The tags of AAC files.
#pragma once

#include "shared/decoding/ape_tag_component.h"

// Raw files: ID3 and APE tags are read. An APE tag is written at the end, where other programs look for it; a file
// that begins with an ID3v2 tag keeps its fields there.
class aac_tag final : public ape_tag_component {
public:
    aac_tag() : ape_tag_component(L"aac", vumo_tag::ape_v2) {}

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
