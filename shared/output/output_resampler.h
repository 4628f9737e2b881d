// Brings audio to a device's sample rate with the resampler that the user has chosen.
#pragma once

#include "common/core/config_section.h"
#include "contracts/resampler.h"

#include <cstddef>
#include <span>

// Each resampler has a mode of its own, stored under its name.
struct resampler_choice {
    std::wstring name; // empty for the first there is
    int mode = 0;

    void read(const config_section& section);
    void write(const config_section& section) const;
    // The mode alone, that of the named resampler.
    void read_mode(const config_section& section);
    void write_mode(const config_section& section) const;
    bool operator==(const resampler_choice&) const = default;
};

// The mode itself when the resampler has it, or else the first.
int checked_mode(resampler& chosen, int mode);

class output_resampler {
public:
    // Keeps the present resampler, and the audio inside it, when nothing has changed. False when there is no such one.
    bool select(const resampler_choice& choice, int rate, int block_bytes);
    void release() { active_.reset(); }

    // Valid until the next call, and empty while input is being gathered. With none selected it is the input itself.
    std::span<const std::byte> process(const audio_format& format, const void* data, int bytes);
    void reset();

private:
    component_ptr<resampler> active_;
    resampler_choice choice_;
    int rate_ = 0;
    int block_bytes_ = 0;
};
