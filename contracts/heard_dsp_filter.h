#pragma once

#include "contracts/dsp_filter.h"

// An effect whose changes the listener expects to hear at once: linear, keeping the format and the length of each
// block, holding nothing back, and with no history beyond what a short stretch of audio settles. It is registered
// under the kind of `dsp_filter`, and tells itself apart by answering `heard_kind` from `get_guid`. Playback runs it
// last, as each block is written, and runs again through it what the output still holds once its settings change.
class heard_dsp_filter : public dsp_filter {
public:
    static constexpr GUID heard_kind = make_guid("{9A3E6C41-2F7B-4D18-B5E0-73C1D84A6F29}");

    // Moves on whenever a setting that changes the sound does.
    virtual unsigned settings_revision() = 0;
};
