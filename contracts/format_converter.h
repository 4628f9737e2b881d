#pragma once

#include "contracts/audio_format.h"
#include "contracts/component.h"

// Turns PCM of any sample type and channel layout into 16-bit stereo at the same rate. Every request creates an
// instance, which may be configured by one thread while another processes.
class format_converter : public component {
public:
    static constexpr GUID kind = make_guid("{4372C8B7-6ED9-45E3-892F-973635A53353}");

    // Starts a fresh stream, and writes the format that `process` will yield into `out`.
    virtual void configure(const audio_format* in, audio_format* out) = 0;
    virtual const audio_format* get_in_format() = 0;
    virtual const audio_format* get_out_format() = 0;
    // The answer is valid until the next call. It comes in steps of 256 frames and lags the input by one such step.
    virtual const void* process(const void* data, int bytes, int* out_bytes) = 0;
};
