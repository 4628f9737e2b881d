// May take over a track before `core` chooses a decoder or a tag for it by its file name.
#pragma once

#include "contracts/component.h"

class input;
class list_info;
class stream;
class tag;

class input_redirect : public component {
public:
    static constexpr GUID kind = make_guid("{2520413E-CFBD-46EC-A530-E871F94B2B6C}");

    // Each returns an opened component that the caller owns, or null to let `core` choose.
    virtual input* create_input(stream* source, const list_info* track) = 0;
    virtual tag* create_tag(stream* source, const list_info* track) = 0;
};
