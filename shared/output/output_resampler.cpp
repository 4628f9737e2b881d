/*
 * Stores a resampler's name and mode, and runs the chosen resampler between an output and its
 * device. A successful select has to come before process, or the audio passes through unchanged.
 */
#include "shared/output/output_resampler.h"

#include "common/audio/find_resampler.h"
#include "common/core/settings_table.h"

namespace {

using choice_row = setting_row<resampler_choice>;

std::wstring mode_key(const resampler_choice& choice) {
    return choice.name;
}

constexpr choice_row mode_row = choice_row::at<&resampler_choice::mode>(L"", 0).keyed_by(mode_key);
// The mode's key is the name held in the choice itself, so the name has to be known first and its
// row stands before the mode's.
constexpr choice_row choice_rows[] = {choice_row::at<&resampler_choice::name>(L"resample_type"), mode_row};
constexpr choice_row mode_rows[] = {mode_row};

} // namespace

void resampler_choice::read(const config_section& section) {
    *this = {};
    load_settings(section, choice_rows, *this);
}

void resampler_choice::write(const config_section& section) const {
    save_settings(section, choice_rows, *this);
}

void resampler_choice::read_mode(const config_section& section) {
    mode = 0;
    load_settings(section, mode_rows, *this);
}

void resampler_choice::write_mode(const config_section& section) const {
    save_settings(section, mode_rows, *this);
}

int checked_mode(resampler& chosen, int mode) {
    mode_list* modes = chosen.get_modes();
    // With 3 modes, 2 stays 2, while 3 and -1 become 0.
    return modes && mode >= 0 && mode < modes->count() ? mode : 0;
}

bool output_resampler::select(const resampler_choice& choice, int rate, int block_bytes) {
    // Configuring again is avoided here; after a failed select active_ is empty, so the same
    // choice is looked up afresh.
    if (active_ && choice == choice_ && rate == rate_ && block_bytes == block_bytes_)
        return true;
    choice_ = choice;
    rate_ = rate;
    block_bytes_ = block_bytes;
    active_ = find_resampler(choice.name);
    if (active_)
        active_->configure(rate, checked_mode(*active_, choice.mode), block_bytes);
    return active_ != nullptr;
}

std::span<const std::byte> output_resampler::process(const audio_format& format, const void* data, int bytes) {
    if (active_ && bytes > 0) {
        audio_format converted;
        // `bytes` goes in as the input's length and comes back as the output's.
        data = active_->process(data, bytes, &bytes, &format, &converted);
    }
    return {static_cast<const std::byte*>(data), data && bytes > 0 ? size_t(bytes) : 0};
}

void output_resampler::reset() {
    if (active_)
        active_->reset();
}
