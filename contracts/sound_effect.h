// An effect on the captured voice of a recording or a broadcast, chosen by name in the effect window. No library of
// the program offers one; the session's voice chain calls it on the capture thread, one block at a time.
#pragma once

#include "contracts/audio_format.h"
#include "contracts/component.h"

class config_page;

class sound_effect : public component {
public:
    static constexpr GUID kind = make_guid("{58F66F5F-6728-4F49-A2D1-AD80BFE0CEAF}");

    // Matched without regard to case. "speed" and "tempo" are never offered to the user.
    virtual const wchar_t* get_name() = 0;
    // The effect's settings, for the caller to release, or null.
    virtual config_page* get_config_page() = 0;
    // Processes one block of PCM in `format`, in place or into a buffer of the effect's own that stays valid until its
    // next call, and returns it. `out_bytes` holds `bytes` on entry and the new length on return; the length may
    // differ from `bytes`.
    virtual void* process(void* data, int bytes, const audio_format* format, int* out_bytes) = 0;
};
