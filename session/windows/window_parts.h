// What the record and cast windows build alike: their place on the screen, and the controls of their skins.
#pragma once

#include "common/ui/skin/skin.h"

#include <span>
#include <string>

// The texts and meters that both windows show in the same places.
enum session_text : unsigned {
    time_text = 802,
    music_level_text = 803,
    voice_level_text = 804,
    duck_text = 805,
    fade_text = 806,
    music_meter = 807,
    voice_meter = 808,
};

// Moves the window to the position saved under the two keys (unless both are 0), then back into the work area.
void restore_window_position(HWND window, const wchar_t* x_key, const wchar_t* y_key);
void save_window_position(HWND window, const wchar_t* x_key, const wchar_t* y_key);

// Moves a slider of the window's skin by `delta` within its range, and reports it as if the user had moved it.
void step_skin_slider(HWND window, skin& target, unsigned id, int delta, int minimum, int maximum);
// Hands a key press within the window to the action manager under the window's scope, to run what is bound to it.
// Every key goes there, also one typed into a box, so that the cast window's keys work while its title box has the
// focus. The press goes on as any other.
void forward_key(HWND window, const MSG& message, const GUID& scope);
// The four meter messages (level_meters.h) on the meters and texts 803, 804, 807 and 808 of a session window; false
// for any other message. Without mixing there is no music meter, and the voice meter shows the captured sound.
bool show_meter_message(skin& target, UINT message, WPARAM wparam, bool mixing);

// Tells the skin where the mouse is, so that a button shown under it looks hovered at once.
void refresh_hover(HWND window);

// Lays parts of another layout's backdrop, cut from the same sheet, over the backdrop in its top-left corner.
void lay_over(dib& sheet, std::span<const skin_sprite> parts);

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
