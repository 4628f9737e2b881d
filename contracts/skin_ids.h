// What the skins of a skin_provider hold. A control's id is also the command that it posts.
//
// "Controls" and "statics" are found in the skin; "elements" and "rects" through the provider.
#pragma once

#include <windows.h>

// The compact window has minimize, switch_mode, close, playlist, open to record, mute and volume.
struct main_control {
    enum : unsigned {
        minimize = 0,
        switch_mode = 1,
        close = 2,
        // File, play, view, option, help.
        first_menu = 3,
        last_menu = 7,
        // These share a place; only first_play_order + the current order is visible.
        first_play_order = 8,
        last_play_order = 12,
        playlist = 13,
        library = 14,
        mini_player = 15,
        video = 16,
        broadcast = 17,
        open = 18,
        play = 19,
        pause = 20,
        stop = 21,
        previous = 22,
        next = 23,
        record = 24,
        toggle_panel = 25,
        mute = 26,
        time_display = 27,
        volume = 28,
        seek = 29,
        // A switch is two buttons in one place, named after the state in which each is shown.
        equalizer_off = 30,
        equalizer_on = 31,
        equalizer_reset = 32,
        equalizer_presets = 33,
        headphone_off = 34,
        headphone_on = 35,
        headphone_reset = 36,
        effects = 37,
        headphone_page = 38,
        equalizer_page = 39,
        multichannel = 40,
        normalize = 41,
        dsp_plugins = 42,
        preamp = 43,
        first_band = 44,
        last_band = 53,
        lowpass_frequency = 54,
        lowpass_gain = 55,
        room_size = 56,
    };
};

struct main_static {
    enum : unsigned {
        // The eight cells of "hh:mm:ss".
        first_time_cell = 0,
        last_time_cell = 7,
        channels = 8,
        play_order = 9,
        bitrate = 10,
        sample_rate = 11,
        title = 12,
        buffering = 13,
        spectrum = 14,
        indicator_lit = 15,
        indicator_dark = 16,
    };
};

struct main_element {
    enum : int {
        first_time_digit = 0,
        time_separator = 10,
        first_small_digit = 11,
        bitrate_scratch = 21,
        sample_rate_scratch = 22,
        // For one to six channels.
        first_channels = 23,
        last_channels = 28,
        first_play_order = 29,
        last_play_order = 33,
        title_surface = 34,
        compact_title_tile = 35,
        // Left, right, centre, surround left, surround right, woofer.
        first_speaker = 36,
        last_speaker = 41,
    };
};

struct main_rect {
    enum : int {
        compact_design = 34,
        compact_title = 35,
        first_speaker = 36,
        last_speaker = 41,
        speaker_area = 101,
        listener = 102,
    };
};

struct playlist_control {
    enum : unsigned {
        close = 201,
        add = 202,
        remove = 203,
        save = 204,
        file_info = 205,
        sort = 206,
        scroll_down = 207,
        scroll_up = 208,
        manage = 209,
    };
};

struct playlist_static {
    enum : unsigned { total_time = 0 };
};

struct playlist_element {
    enum : int { scroll_track = 101, scroll_tile = 102, scroll_thumb = 103 };
};

struct playlist_rect {
    // The pixel at the centre of a colour sample is the list's background colour.
    enum : int { list = 101, scroll_track = 102, colour_sample = 103 };
};

struct mini_control {
    enum : unsigned {
        toggle_options = 101,
        add = 102,
        remove = 103,
        save = 104,
        scroll_up = 105,
        scroll_down = 106,
        cast_on = 108,
        cast_on_label = 109,
        cast_off = 110,
        cast_off_label = 111,
        close = 112,
        minimize = 113,
        play = 114,
        pause = 115,
        stop = 116,
        previous = 117,
        next = 118,
        // Only in a skin that lacks mini_rect::volume or mini_rect::seek.
        volume = 119,
        seek = 120,
    };
};

struct mini_element {
    enum : int { scroll_track = 0, scroll_tile = 1, scroll_thumb = 2 };
};

struct mini_rect {
    enum : int { list = 0, scroll_track = 1, colour_sample = 2, seek = 3, volume = 4, options_extent = 5 };
};

struct dialog_frame_control {
    enum : unsigned { close = IDCANCEL, minimize = 503 };
};

// The "PNG" resources of skin_provider::get_resource_instance.
struct skin_sheet {
    enum : unsigned {
        main = 101,
        compact = 102,
        equalizer = 103,
        headphone = 104,
        playlist = 105,
        mini_player = 106,
        options = 108,
        about = 109,
        file_dialog = 110,
        folder_dialog = 111,
        dialog_frame = 112,
    };
};
