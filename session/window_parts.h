// What the record and cast windows build alike: their place on the screen, and the controls of their skins.
#pragma once

#include "common/ui/skin/skin.h"

#include <string>

// Moves the window to the position saved under the two keys (unless both are 0), then back into the work area.
void restore_window_position(HWND window, const wchar_t* x_key, const wchar_t* y_key);
void save_window_position(HWND window, const wchar_t* x_key, const wchar_t* y_key);

// A number in a printf format of one value, such as "%d" or "%lldK".
std::wstring printed(const wchar_t* format, long long value);

// Puts controls on the one region of a window's skin.
struct skin_builder {
    void button(unsigned id, const wchar_t* tooltip, const skin_sprite& sprite) const;
    // `track_image`, when given, is tiled along the track.
    void slider(unsigned id, const RECT& track, const skin_sprite& thumb, int maximum,
                const RECT* track_image = nullptr) const;
    void text(unsigned id, RECT place, skin_text_align align = align_left, int size = 9) const;
    void meter(unsigned id, RECT place, const RECT& lit) const;

    skin& target;
    const _region* region;
};
