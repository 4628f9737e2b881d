/*
 * Creates the output by name and passes on levels and pauses only when they change. The user's
 * pause and the buffering pause are kept apart, and the output is halted while either holds.
 * `select` must have succeeded before the other setters are called.
 */
#include "playback/output_port.h"

#include "common/core/core.h"
#include "common/core/text.h"

#include <utility>

bool output_port::select(const std::wstring& name, int volume, bool muted) {
    if (output_ && equal_ignoring_case(output_->get_name(), name))
        return true;
    output_.reset(); // both may need the same device
    output_ = core::create_output(name.c_str());
    if (!output_)
        return false;
    output_->set_volume(volume_ = volume);
    output_->set_mute(muted_ = muted);
    // A new output hasn't heard of a pause that began under the previous one.
    if (is_halted())
        output_->pause(true);
    return true;
}

void output_port::set_levels(int volume, bool muted) {
    if (std::exchange(volume_, volume) != volume)
        output_->set_volume(volume);
    if (std::exchange(muted_, muted) != muted)
        output_->set_mute(muted);
}

bool output_port::set_paused(bool paused) {
    if (std::exchange(paused_, paused) == paused)
        return false;
    // Ending the user's pause while the source is still buffering leaves the output paused.
    output_->pause(is_halted());
    output_->pause_changed();
    return true;
}

void output_port::set_buffering(bool buffering) {
    if (std::exchange(buffering_, buffering) != buffering)
        output_->pause(is_halted());
}
