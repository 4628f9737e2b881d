// The tag of Musepack files: ID3 and APE tags are read, APEv2 is written.
#pragma once

#include "shared/decoding/ape_tag_component.h"

class mpc_tag final : public ape_tag_component {
public:
    mpc_tag();

private:
    bool probe(stream& source) override;
};
