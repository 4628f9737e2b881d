// Turns the main player's audio into the chosen speaker layout and resolution. Called by playback threads.
#pragma once

#include "contracts/audio_format.h"
#include "contracts/component.h"

class config_page;

class multichannel : public component {
public:
    static constexpr GUID kind = make_guid("{B18C0376-584A-49C0-A58B-F17C4261409A}");

    virtual const wchar_t* get_name() { return nullptr; }
    virtual config_page* get_config_page() { return nullptr; }
    // Returns the converted block, valid until the next call, with its size and format; while switched off, `data`.
    virtual void* process(void* data, int bytes, int* out_bytes, const audio_format* in, audio_format* out) = 0;
    virtual void reset() {}
};
