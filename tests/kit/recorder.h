// Records what reaches the desk's sound sink: 44100 Hz, 16 bits, stereo, and exact zeros while nothing plays.
#pragma once

#include "tests/kit/audio.h"
#include "tests/kit/tools.h"

namespace kit {

// All operations dispatch messages while they wait.
class recorder {
public:
    // Returns once the recording runs.
    recorder();

    // All that has arrived; it lags a little behind what has been played.
    sound so_far() const;
    // The next `seconds` to arrive.
    sound next(double seconds) const;
    // Waits until something but silence has arrived.
    [[nodiscard]] bool wait_for_sound() const;
    // Waits for what is still on its way through the sink, and ends the recording. See trim_silence.
    sound stop();

private:
    size_t frames() const;
    void wait_for_frames(size_t count) const;

    std::wstring file_;
    background_tool parec_;
};

} // namespace kit
