// Trims quiet audio from the head and the tail of each track. Every lookup creates one, for one playback session.
#pragma once

#include "contracts/audio_format.h"
#include "contracts/component.h"

class silence_remover : public component {
public:
    static constexpr GUID kind = make_guid("{0EC16524-64C0-4630-9E8F-63AB7A39D2F2}");

    virtual void set_enabled(bool enabled) = 0;
    virtual bool is_enabled() = 0;
    // Takes a block and returns the one to play now, valid until the next call: possibly shorter, empty, or audio that
    // was held back earlier.
    virtual void* process(const audio_format& format, void* data, int bytes, int& out_bytes) = 0;
    // Bytes held back that will still be played.
    virtual int get_pending() = 0;
    // Drops what is held back.
    virtual void reset() = 0;
    virtual void start_track(double duration) = 0;
    virtual void seek(double position) = 0;
    // Held audio is handed out by the `process` calls of 0 bytes that follow.
    virtual void end_of_stream() = 0;
};
