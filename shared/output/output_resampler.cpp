#include "shared/output/output_resampler.h"

#include "common/audio/find_resampler.h"
#include "common/core/settings_table.h"

namespace {

using choice_row = setting_row<resampler_choice>;

// The mode is kept under the resampler's own name, which no row can name in advance.
constexpr choice_row name_rows[] = {choice_row::at<&resampler_choice::name>(L"resample_type")};

} // namespace

void resampler_choice::read(const config_section& section) {
    load_settings(section, name_rows, *this);
    mode = name.empty() ? 0 : section.read_int(name.c_str());
}

void resampler_choice::write(const config_section& section) const {
    save_settings(section, name_rows, *this);
    if (!name.empty())
        section.write_int(name.c_str(), mode);
}

int checked_mode(resampler& chosen, int mode) {
    mode_list* modes = chosen.get_modes();
    return modes && mode >= 0 && mode < modes->count() ? mode : 0;
}

bool output_resampler::select(const resampler_choice& choice, int rate, int block_bytes) {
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
        data = active_->process(data, bytes, &bytes, &format, &converted);
    }
    return {static_cast<const std::byte*>(data), data && bytes > 0 ? size_t(bytes) : 0};
}

void output_resampler::reset() {
    if (active_)
        active_->reset();
}
