// The tag of TTA files: ID3 and APE tags are read, APEv2 is written.
#pragma once

#include "shared/decoding/ape_tag_component.h"

class tta_tag final : public ape_tag_component {
public:
    tta_tag() : ape_tag_component(L"tta", vumo_tag::ape_v2) {}

private:
    bool probe(stream& source) override;
};
