// The look of the multichannel window: its main panel, the detail panel that unfolds to the right, and their controls.
#pragma once

#include "common/ui/skin/skin.h"

// Runs of six follow the order of `speaker`.
enum multichannel_control : unsigned {
    ok_button = 1,
    cancel_button,
    reset_button,
    details_button,
    master_slider,
    voice_slider,
    surround_slider,
    lfe_slider,
    first_speaker_slider,
    normalize_box = 15,
    channel_normalize_box,
    voice_control_box,
    surround_box,
    first_level_bar,
    layout_button = 25,
    resolution_button,
    output_layout_text,
    output_resolution_text,
    input_layout_text,
    input_resolution_text,
    mode_button,
    mode_text,
    delay_box,
    drc_box,
    drc_slider,
};

// A level bar shows the top 50 dB, in fifths.
inline constexpr int level_bar_range = 250;

// Null when the library lacks an image.
std::unique_ptr<skin> build_multichannel_skin(HWND window, bool with_details);
