// Scales the main player's audio by the gain in the track record, plus a preamp. Safe on any thread.
#pragma once

#include "contracts/audio_format.h"
#include "contracts/component.h"
#include "contracts/list_info.h"

enum class replaygain_mode : int { off = 0, track = 1, album = 2 };

class replaygain_applier : public component {
public:
    static constexpr GUID kind = make_guid("{1A81B84C-0BC5-4CCA-9D23-7D43F0DCBC62}");

    virtual replaygain_mode get_mode() = 0;
    // In dB.
    virtual double get_preamp() = 0;
    virtual void set_mode(replaygain_mode mode) = 0;
    virtual void set_preamp(double preamp) = 0;
    // Works in place. A gain of exactly 0 stands for a track that was never measured, and leaves the block alone.
    virtual void apply(const list_info& track, const audio_format& format, void* data, int bytes) = 0;
};
