// The playback options, each declared once: a field of plain values with its default, and its row, which gives its key
// in the settings file and the control that shows it on its page (settings_table.h). The rows' order is the file's.
#pragma once

#include "common/core/settings_table.h"
#include "contracts/playback_settings.h"
#include "playback/resource.h"

// Serves as the field's default, as the replacement for an output that cannot be created, and as
// the answer for a session without settings.
inline constexpr const wchar_t* default_output_name = L"DirectSound";

// Both read and write themselves as shared_settings asks; a value missing from the file keeps its default.
struct general_settings {
    // Tries to create the output that the file names, so core::create_output must be usable before
    // the settings are loaded.
    void read(const config_section& section);
    void write(const config_section& section) const;

    std::wstring mpeg_decoder = L"mpg123";
    std::wstring output = default_output_name;
    // An index from 0 to 3, as is dither; track_source::open passes both on to the input.
    int resolution = 0;
    int dither = 0;
    playback_priority priority = playback_priority::above_normal;
};

// A length that keeps its value while it is switched off. It has no defaults of its own, and the
// setters fill it as {enabled, ms}, so the two fields must stay in this order.
struct switched_length {
    bool enabled;
    int ms;
};

// settings_store::set_remove_silence fills these by position, so a field added or moved here has
// to be matched there.
struct silence_settings {
    bool enabled = false;
    silence_method method = silence_method::loudness;
    // The length of audio judged as one piece; the detector refuses less than 60.
    int window_ms = 100;
    // A window must be louder than this to count as sound: at -40, a window of exactly -40 dB is
    // quiet.
    double threshold_db = -40;
    // How much of the start and of the end of a track is examined, not how long a silence must be.
    // With 5000, a track of five seconds or less is left alone.
    int length_ms = 5000;
};

struct advanced_settings {
    void read(const config_section& section);
    void write(const config_section& section) const;

    switched_length auto_cross{false, -2000};
    // session_options asks only whether this is negative, so there -1000 and -3000 mean the same.
    switched_length force_cross{false, -1000};
    switched_length fade{false, 1000};
    switched_length seek_fade{false, 200};
    switched_length visual{true, 100};
    silence_settings silence;
};

using general_row = setting_row<general_settings>;
using advanced_row = setting_row<advanced_settings>;

namespace general_fields {

using settings_rows::as_before;
using G = general_settings;

// Each of resolution, dither and priority has four choices.
inline constexpr int choice_count = 4;

// Reading and writing both go through these rows alone, so a field without a row is not kept in
// the file.
inline constexpr general_row rows[] = {
    general_row::at<&G::mpeg_decoder>(L"mpeg_decoder", as_before).on_list(IDD_GENERAL, IDC_MPEG_DECODER),
    general_row::at<&G::output>(L"output", as_before).on_list_or_default(IDD_GENERAL, IDC_OUTPUT),
    general_row::at<&G::resolution>(L"decoder_resolution", as_before)
        .index_into(choice_count)
        .on_list(IDD_GENERAL, IDC_RESOLUTION),
    general_row::at<&G::dither>(L"decoder_dither", as_before).index_into(choice_count).on_list(IDD_GENERAL, IDC_DITHER),
    general_row::at<&G::priority>(L"playback_priority", as_before)
        .index_into(choice_count)
        .on_list(IDD_GENERAL, IDC_PRIORITY),
};

} // namespace general_fields

// A reference to the array and not a pointer, so that the number of rows stays part of its type.
inline constexpr const auto& general_rows = general_fields::rows;

namespace advanced_fields {

using settings_rows::as_before;
using A = advanced_settings;
using L = switched_length;
using S = silence_settings;

inline constexpr const wchar_t* milliseconds = L"%d 밀리초";
inline constexpr int method_buttons[] = {IDC_METHOD_PEAK, IDC_METHOD_LOUDNESS};

// The slider ranges carry meaning. Automatic crossing runs from a ten-second overlap to a
// five-second gap, while the forced one stops at 0 and so cannot ask for a gap. The silence window
// starts at 60, the least that the detector accepts, and a threshold at the slider's low end,
// -100, turns trimming off.
inline constexpr advanced_row rows[] = {
    advanced_row::at<&A::auto_cross, &L::enabled>(L"auto_cross_enable", as_before)
        .on_check_box(IDD_ADVANCED, IDC_AUTO_CROSS),
    advanced_row::at<&A::auto_cross, &L::ms>(L"auto_cross_length", as_before)
        .on_slider(IDD_ADVANCED, IDC_AUTO_CROSS_LENGTH, -10000, 5000, milliseconds),
    advanced_row::at<&A::force_cross, &L::enabled>(L"force_cross_enable", as_before)
        .on_check_box(IDD_ADVANCED, IDC_FORCE_CROSS),
    advanced_row::at<&A::force_cross, &L::ms>(L"force_cross_length", as_before)
        .on_slider(IDD_ADVANCED, IDC_FORCE_CROSS_LENGTH, -5000, 0, milliseconds),
    advanced_row::at<&A::fade, &L::enabled>(L"fade_enable", as_before).on_check_box(IDD_ADVANCED, IDC_FADE),
    advanced_row::at<&A::fade, &L::ms>(L"fade_length", as_before)
        .on_slider(IDD_ADVANCED, IDC_FADE_LENGTH, 500, 3000, milliseconds),
    advanced_row::at<&A::seek_fade, &L::enabled>(L"seek_fade_enable", as_before)
        .on_check_box(IDD_ADVANCED, IDC_SEEK_FADE),
    advanced_row::at<&A::seek_fade, &L::ms>(L"seek_fade_length", as_before)
        .on_slider(IDD_ADVANCED, IDC_SEEK_FADE_LENGTH, 100, 500, milliseconds),
    advanced_row::at<&A::silence, &S::enabled>(L"remove_silence_enable", as_before)
        .on_check_box(IDD_ADVANCED, IDC_REMOVE_SILENCE),
    advanced_row::at<&A::silence, &S::method>(L"remove_silence_method", as_before)
        .on_buttons(IDD_ADVANCED, method_buttons),
    advanced_row::at<&A::silence, &S::window_ms>(L"remove_silence_rms", as_before)
        .on_slider(IDD_ADVANCED, IDC_SILENCE_WINDOW, 60, 120, milliseconds),
    advanced_row::at<&A::silence, &S::threshold_db>(L"remove_silence_db", as_before)
        .on_slider(IDD_ADVANCED, IDC_SILENCE_THRESHOLD, -100, -20, L"%d dB"),
    advanced_row::at<&A::silence, &S::length_ms>(L"remove_silence_length", as_before)
        .on_slider(IDD_ADVANCED, IDC_SILENCE_LENGTH, 500, 20000, milliseconds),
    advanced_row::at<&A::visual, &L::enabled>(L"visual_enable", as_before).on_check_box(IDD_ADVANCED, IDC_VISUAL),
    advanced_row::at<&A::visual, &L::ms>(L"visual_length", as_before)
        .on_slider(IDD_ADVANCED, IDC_VISUAL_LENGTH, 50, 500, milliseconds),
};

} // namespace advanced_fields

inline constexpr const auto& advanced_rows = advanced_fields::rows;
