// The main player's 10-band equalizer. The UI thread sets it while playback threads call `process`.
#pragma once

#include "contracts/audio_format.h"
#include "contracts/component.h"

// A set of values, in dB, is the preamplifier followed by the bands from the lowest to the highest.
inline constexpr int equalizer_value_count = 11;

class eq_listener {
public:
    virtual void on_enabled(bool enabled) = 0;
    // A preset was applied: read the values again.
    virtual void on_preset() = 0;
    // `values` is valid during the call only.
    virtual void on_bands(const double* values) = 0;

protected:
    ~eq_listener() = default;
};

class equalizer : public component {
public:
    static constexpr GUID kind = make_guid("{F72BBA65-2D49-46C4-9114-1E28FF325A74}");

    // The listener hears the current state at once, and is never removed.
    virtual void add_listener(eq_listener* listener) = 0;
    // Tells no listener.
    virtual void set_enabled(bool enabled) = 0;
    virtual bool is_enabled() = 0;
    virtual void set_bands(const double* values) = 0;
    // Yields the address of the equalizer's own values.
    virtual void get_bands(const double** values) = 0;
    // Filters the block in place; leaves it alone while switched off.
    virtual void process(void* data, int bytes, const audio_format* format) = 0;
};
