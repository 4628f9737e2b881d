#pragma once

#include "contracts/audio_format.h"
#include "contracts/component.h"

// The quality modes of a resampler. The list belongs to the resampler's library.
class mode_list {
public:
    virtual int count() = 0;
    // Empty for an index outside the list.
    virtual const wchar_t* name(int index) = 0;

protected:
    ~mode_list() = default;
};

// Changes the sample rate of interleaved PCM and keeps its sample type. It is chosen by name (see `find_resampler`);
// every request creates an instance, whose owner serialises the calls.
class resampler : public component {
public:
    static constexpr GUID kind = make_guid("{5837628A-812E-43EE-9440-5E4940680D56}");

    virtual const wchar_t* get_name() = 0;
    // Null when there is nothing to choose.
    virtual mode_list* get_modes() = 0;
    virtual void configure(int out_rate, int mode, int block_bytes) = 0;
    // Answers the converted block, valid until the next call; `data` itself when it has the output rate already; or
    // null with 0 bytes while input is being gathered and when the rates cannot be converted. Always writes `out`.
    virtual const void* process(const void* data, int bytes, int* out_bytes, const audio_format* in,
                                audio_format* out) = 0;
    // Drops all buffered audio.
    virtual void reset() = 0;
};
