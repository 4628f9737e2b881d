// Records what reaches the desk's sound sink: 44100 Hz, 16 bits, stereo, and exact zeros while nothing plays.
//
// While it records, witnesses time what every sound of the desk needs on its way to the sink: a request to Wine's
// server, which a busy disk may hold in the kernel while every thread of the desk waits for it, with a pause after
// each in which the witness's thread must get a processor again; and the sink itself, whose recording stops growing
// while the sound server or the recorder is kept from a processor. A gap in the sound that lies within such a stall,
// at least as long as the gap, is the machine's: see less_the_machines_gaps. Any other gap is the player's.
#pragma once

#include "tests/kit/audio.h"
#include "tests/kit/tools.h"

#include <memory>

namespace kit {

class stall_witness;

// All operations dispatch messages while they wait.
class recorder {
public:
    // Returns once the recording runs.
    recorder();
    ~recorder();
    recorder(const recorder&) = delete;
    recorder& operator=(const recorder&) = delete;

    // All that has arrived; it lags a little behind what has been played.
    sound so_far() const;
    // How many frames have arrived.
    size_t frames() const;
    // The next `seconds` to arrive.
    sound next(double seconds) const;
    // The `seconds` from the recording's frame `first_frame` on, once they have arrived.
    sound from(size_t first_frame, double seconds) const;
    // Waits until something but silence has arrived.
    [[nodiscard]] bool wait_for_sound() const;
    // Waits for what is still on its way through the sink, and ends the recording. See trim_silence.
    sound stop();

    // `part` of the recording, which begins at its frame `first_frame`, less each run of 10 ms or more of exact zeros
    // that lies within a stall of the machine at least as long, so that a judge of gaps or levels over time sees the
    // sound on both sides of it joined. Each run left out is printed with the stall that explains it.
    sound less_the_machines_gaps(const sound& part, size_t first_frame = 0) const;

private:
    void wait_for_frames(size_t count) const;

    std::wstring file_;
    background_tool parec_;
    std::unique_ptr<stall_witness> witness_;
};

} // namespace kit
