// What the main window remembers between runs. It is read when the window is made and written when the window is
// destroyed; in between the commands change it here. UI thread only.
#pragma once

#include "contracts/play_manager.h"

#include <windows.h>

#include <array>
#include <optional>
#include <string>

inline constexpr int full_volume = play_manager::full_volume;
inline constexpr int play_order_count = 5;

struct headphone_settings {
    enum speaker { left, right, center, surround_left, surround_right, woofer, speaker_count };

    bool enabled = false;
    // From the listener to each icon's top-left corner; (0, 0) stands for the skin's default place.
    std::array<POINT, speaker_count> speakers{};
    int lowpass_frequency = 120;
    int lowpass_amplify = 30;
    int room_size = 2500;
};

struct main_settings {
    static main_settings load();
    // Leaves "playlist" to the playlist window.
    void save() const;

    // None leaves the window where its template puts it.
    std::optional<POINT> position;
    bool small_mode = false;
    // 0 when none is remembered.
    int small_width = 0;
    bool panel_shown = true;
    bool headphone_page = false;
    bool always_on_top = false;
    bool time_remaining = false;

    bool playlist_shown = true;
    // All zero when none is stored.
    RECT playlist_rect{};

    int volume = full_volume;
    bool muted = false;
    play_order order = play_order::sequential;
    headphone_settings headphone;

    std::wstring last_song;
    int shell_command = 0;
    std::wstring skin_name;
};

// The values in force.
main_settings& main_state();
