#pragma once

#include "contracts/audio_format.h"
#include "contracts/component.h"

#include <cstdint>

// The chain of effects that playback runs through. Any thread may call it; names are compared without regard to case.
class dsp_manager : public component {
public:
    static constexpr GUID kind = make_guid("{C5AE9DEC-9A5F-4CE6-BD5E-35B75562B8DA}");

    virtual void add(const wchar_t* name) = 0;
    virtual void remove(const wchar_t* name) = 0;
    virtual bool contains(const wchar_t* name) = 0;
    // Runs either the plain or the extended filters. The answer is always a copy, which stays valid until the calling
    // thread's next call; it is null, with 0 bytes, when a filter answered null.
    virtual void* process(void* data, int bytes, int* out_bytes, const audio_format* in, audio_format* out,
                          bool plain) = 0;
    virtual void reset() = 0;
    // Tells the extended filters, and resets the plain ones.
    virtual void start_track(double duration_s) = 0;
    virtual void seek(double position_s) = 0;
    virtual void end_of_stream() = 0;
    // The bytes held inside the extended filters.
    virtual int64_t get_latency() = 0;
    // The filters that are heard at once (`heard_dsp_filter`), which `process` passes by: runs them over the block in
    // place.
    virtual void process_heard(void* data, int bytes, const audio_format* format) = 0;
    // Moves on whenever the chain changes, or the settings of one of those filters.
    virtual unsigned heard_revision() = 0;
};
