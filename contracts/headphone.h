// An optional effect that places virtual speakers round a listener with headphones. The main window drives it, and the
// main player's sessions run it after the equalizer while it is enabled.
#pragma once

#include "contracts/audio_format.h"
#include "contracts/component.h"

class headphone_listener {
public:
    virtual void on_enabled(bool enabled) = 0;

protected:
    ~headphone_listener() = default;
};

// A virtual speaker's place, relative to the listener.
struct speaker_position {
    int x = 0;
    int y = 0;
};

class headphone : public component {
public:
    static constexpr GUID kind = make_guid("{90FCAE13-E28F-4A1D-916E-838A0EF214CD}");

    // The listener is told each time the effect is switched on or off.
    virtual void add_listener(headphone_listener* listener) = 0;
    virtual void set_enabled(bool enabled) = 0;
    virtual bool is_enabled() = 0;
    virtual void set_params(double room_size, const speaker_position& center, const speaker_position& left,
                            const speaker_position& right, const speaker_position& woofer,
                            const speaker_position& surround_left, const speaker_position& surround_right,
                            double lowpass_frequency, double lowpass_amplify) = 0;
    // Returns `data` or a buffer of its own, valid until the next call.
    virtual void* process(void* data, int bytes, const audio_format& format, int& out_bytes) = 0;
};
