// An optional effect that the main player's sessions run on every block, between `chain_hook_1` and the DSP chain.
#pragma once

#include "contracts/audio_format.h"
#include "contracts/component.h"

class chain_hook_2 : public component {
public:
    static constexpr GUID kind = make_guid("{66A433ED-6A41-45C3-9CAE-7A57551AC870}");

    // These hold places in the order of operations; the player never calls them.
    virtual void reserved_1() {}
    virtual void reserved_2() {}
    virtual void reserved_3() {}
    virtual void reserved_4() {}
    virtual void reserved_5() {}
    virtual void reserved_6() {}
    virtual void reserved_7() {}

    // Returns `data` or a buffer of its own, valid until the next call.
    virtual void* process(void* data, int bytes, const audio_format& format, int& out_bytes) = 0;
};
