// What a library writes to play a format; decoder_input.h makes an `input` of it. One thread uses it at a time.
#pragma once

#include "contracts/input.h"
#include "contracts/stream.h"
#include "shared/decoding/pcm_queue.h"

#include <optional>

struct decoder_request {
    stream& source; // outlives the decoder
    const list_info* track = nullptr;
    int resolution = resolution_int16;
    int dither = dither_none;
};

class decoder {
public:
    static constexpr int max_channels = 8;
    static constexpr int max_samplerate = 1'000'000;

    virtual ~decoder() = default;

    // Sets `format`. False when the data is not of this format.
    virtual bool open(const decoder_request& request) = 0;
    // Appends one block, which may be empty, in WAVE channel order, and leaves its channels and rate in `format`.
    // False at the end, and at damage that cannot be passed.
    virtual bool decode(pcm_queue& out) = 0;
    // Returns the frame at which decoding goes on, at or before the wanted one; nothing when it stays where it is.
    virtual std::optional<std::int64_t> seek(std::int64_t frame) = 0;
    // For formats that do not deliver every resolution.
    virtual int resolution_for(int wanted) const { return wanted; }
    virtual bool dithers() const { return true; }

    bool has_sane_format() const {
        return format.channels > 0 && format.channels <= max_channels && format.samplerate > 0 &&
               format.samplerate <= max_samplerate;
    }

    format_info format; // `bits` and `type` are the file's own, where it has any
    // When the duration was guessed from the first frames, a seek beyond it is still tried.
    bool duration_is_estimate = false;
};
