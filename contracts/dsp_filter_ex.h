#pragma once

#include "contracts/dsp_filter.h"

#include <cstdint>

// An effect that holds audio back and follows the position in the track. It is registered under the kind of
// `dsp_filter`, and tells itself apart by answering `extended_kind` from `get_guid`.
class dsp_filter_ex : public dsp_filter {
public:
    static constexpr GUID extended_kind = make_guid("{06AC5BFD-91D8-45F4-84E7-B5BBA3A34089}");

    virtual void start_track(double duration_s) = 0;
    virtual void seek(double position_s) = 0;
    virtual void end_of_stream() = 0;
    // The bytes held inside the filter.
    virtual int64_t get_latency() = 0;
};
