// An MPEG audio decoder that the playback options offer. The name chosen is `playback_settings::get_mpeg_decoder`.
#pragma once

#include "contracts/component.h"

class mpeg_decoder : public component {
public:
    static constexpr GUID kind = make_guid("{1D8E64F0-C09D-4506-82D6-F75FBF1BE371}");

    // Holds a place in the order of operations; the player never calls it.
    virtual void reserved() {}
    // A hidden decoder is not offered.
    virtual bool is_hidden() = 0;
    virtual const wchar_t* get_name() = 0;
};
