#include "playback/settings_values.h"

#include "common/core/config_section.h"
#include "common/core/settings_table.h"

namespace {

using settings_rows::as_before;
using general_row = setting_row<general_settings>;
using advanced_row = setting_row<advanced_settings>;
using G = general_settings;
using A = advanced_settings;
using L = switched_length;
using S = silence_settings;

// The defaults are those that the values start with.
constexpr general_row general_rows[] = {
    general_row::at<&G::mpeg_decoder>(L"mpeg_decoder", as_before),
    general_row::at<&G::output>(L"output", as_before),
    general_row::at<&G::resolution>(L"decoder_resolution", as_before),
    general_row::at<&G::dither>(L"decoder_dither", as_before),
    general_row::at<&G::priority>(L"playback_priority", as_before),
};

constexpr advanced_row advanced_rows[] = {
    advanced_row::at<&A::auto_cross, &L::enabled>(L"auto_cross_enable", as_before),
    advanced_row::at<&A::auto_cross, &L::ms>(L"auto_cross_length", as_before),
    advanced_row::at<&A::force_cross, &L::enabled>(L"force_cross_enable", as_before),
    advanced_row::at<&A::force_cross, &L::ms>(L"force_cross_length", as_before),
    advanced_row::at<&A::fade, &L::enabled>(L"fade_enable", as_before),
    advanced_row::at<&A::fade, &L::ms>(L"fade_length", as_before),
    advanced_row::at<&A::seek_fade, &L::enabled>(L"seek_fade_enable", as_before),
    advanced_row::at<&A::seek_fade, &L::ms>(L"seek_fade_length", as_before),
    advanced_row::at<&A::silence, &S::enabled>(L"remove_silence_enable", as_before),
    advanced_row::at<&A::silence, &S::method>(L"remove_silence_method", as_before),
    advanced_row::at<&A::silence, &S::window_ms>(L"remove_silence_rms", as_before),
    advanced_row::at<&A::silence, &S::threshold_db>(L"remove_silence_db", as_before),
    advanced_row::at<&A::silence, &S::length_ms>(L"remove_silence_length", as_before),
    advanced_row::at<&A::visual, &L::enabled>(L"visual_enable", as_before),
    advanced_row::at<&A::visual, &L::ms>(L"visual_length", as_before),
};

} // namespace

void general_settings::read(const config_section& section) {
    load_settings(section, general_rows, *this);
}

void general_settings::write(const config_section& section) const {
    save_settings(section, general_rows, *this);
}

void advanced_settings::read(const config_section& section) {
    load_settings(section, advanced_rows, *this);
}

void advanced_settings::write(const config_section& section) const {
    save_settings(section, advanced_rows, *this);
}
