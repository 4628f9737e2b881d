#pragma once

#include "contracts/audio_format.h"
#include "contracts/component.h"

class config_page;

// An effect that the user can put into a chain by name. A chain calls it from one thread at a time.
class dsp_filter : public component {
public:
    static constexpr GUID kind = make_guid("{C5D43B63-B5FB-4E1C-8A1C-2DA2CCD491CF}");

    virtual const wchar_t* get_name() = 0;
    // A page under the parent "dsp", for the caller to release, or null.
    virtual config_page* get_config_page() = 0;
    // Answers the processed block, valid until the next call, or null. `out` arrives as a copy of `in`.
    virtual void* process(void* data, int bytes, int* out_bytes, const audio_format* in, audio_format* out) = 0;
    // Drops the filter's history.
    virtual void reset() = 0;
};
