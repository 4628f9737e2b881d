// The window of the second, independent player, whose one playlist exists while the window does. Its list commands
// are in list_window.h. UI thread only.
#pragma once

#include "common/ui/bitmap_sliderx.h"
#include "ui/playlist/list_window.h"

inline constexpr GUID mini_player_scope = make_guid("{47C5863F-CD6B-448B-ADC0-4CE3C6CCC178}");

// Opens the window, or closes the open one.
void toggle_mini_player();

class mini_player_window : public list_window {
public:
    // Null while the window does not exist.
    static mini_player_window* instance();

    void play_command();
    void pause_command();
    void stop_command();
    void previous_command();
    void next_command();
    void toggle_options_pane();
    void set_cast_link(bool linked);
    void close_command();
};
