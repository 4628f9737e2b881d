// An optional effect that the main player's sessions run on every block, after the headphone effect.
#pragma once

#include "contracts/audio_format.h"
#include "contracts/component.h"

class chain_hook_1 : public component {
public:
    static constexpr GUID kind = make_guid("{D6E9939A-02F3-4D59-8055-154E0F2A6056}");

    // These hold places in the order of operations; the player never calls them.
    virtual void reserved_1() {}
    virtual void reserved_2() {}

    // Returns `data` or a buffer of its own, valid until the next call.
    virtual void* process(void* data, int bytes, const audio_format& format, int& out_bytes) = 0;
};
