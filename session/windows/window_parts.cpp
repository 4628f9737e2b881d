/*
 * Holds what the session windows need around their skins: keeping their place, adding controls to
 * a region, passing keys to the action manager and showing levels. The functions keep no state of
 * their own and work on the window or skin they are given; the meter messages also read the shared
 * last_music, the player and the session. Keys and sliders meet in step_skin_slider, which reports
 * a step to the window as a scroll message.
 */
#include "session/windows/window_parts.h"

#include "common/core/config_section.h"
#include "common/core/core.h"
#include "common/ui/dib.h"
#include "common/ui/window.h"
#include "common/ui/window_place.h"
#include "contracts/action_manager.h"
#include "contracts/play_manager.h"
#include "session/level_meters.h"
#include "session/session_control.h"

#include <algorithm>

namespace {

constexpr COLORREF text_colour = RGB(0xD9, 0xDF, 0xEA);

// The window's corner, under a number key each.
struct place_rows {
    place_rows(const wchar_t* x_key, const wchar_t* y_key)
        : corner{place_row::at<&window_place::x>(x_key, 0), place_row::at<&window_place::y>(y_key, 0)} {}

    place_row corner[2];
};

// Text and bar come from the same reading, so they can't disagree; silence has no number in
// decibels and gets a text instead.
void show_level(skin& target, unsigned text, unsigned bar, double peak) {
    const level_reading level = read_level(peak);
    target.set_caption(text, level.silent ? L"-inf" : printed(L"%d", level.decibels).c_str());
    target.set_progress_position(bar, level.bar);
}

} // namespace

void restore_window_position(HWND window, const wchar_t* x_key, const wchar_t* y_key) {
    const place_rows rows(x_key, y_key);
    window_place place;
    load_settings(own_config_section(), rows.corner, place);
    // Nothing stored yet: the middle of the screen, rather than the template's corner.
    if (place == window_place{}) {
        // Centres within the work area: 1920 wide from 0, with a frame of 400, gives a left edge
        // of 760.
        const RECT work = work_area(), frame = screen_rect_of(window);
        place = {(work.left + work.right - width_of(frame)) / 2, (work.top + work.bottom - height_of(frame)) / 2};
    }
    put_window_at(window, place);
}

void save_window_position(HWND window, const wchar_t* x_key, const wchar_t* y_key) {
    save_settings(own_config_section(), place_rows(x_key, y_key).corner, place_of(window));
}

// Posts a move to where the cursor already is, so that the window looks again at what lies under a
// mouse that has not stirred. The position must be in client coordinates, as in a real
// WM_MOUSEMOVE.
void refresh_hover(HWND window) {
    POINT cursor;
    if (!GetCursorPos(&cursor) || !ScreenToClient(window, &cursor))
        return;
    PostMessageW(window, WM_MOUSEMOVE, 0, MAKELPARAM(cursor.x, cursor.y));
}

// Each picture is copied out of the sheet and drawn back into it at the part's place. The order
// counts: a later part covers an earlier one, and is copied from the sheet as already changed.
void lay_over(dib& sheet, std::span<const skin_sprite> parts) {
    for (const skin_sprite& part : parts)
        sheet.copy(part.normal).draw(sheet.get_memdc(), part.place.left, part.place.top);
}

std::wstring printed(const wchar_t* format, long long value) {
    wchar_t text[32];
    _snwprintf(text, 32, format, value);
    // _snwprintf writes no final zero when the text fills the buffer, so a long one is cut to 31
    // characters here.
    text[31] = 0;
    return text;
}

void skin_builder::button(unsigned id, const wchar_t* tooltip, const skin_sprite& sprite) const {
    target.add_control(region, make_skin_button(id, tooltip, sprite));
}

void skin_builder::slider(unsigned id, const RECT& track, const skin_sprite& thumb, int maximum,
                          const RECT* track_image) const {
    // The track's picture can lie elsewhere in the sheet than its place in the window. It has to
    // be set before the slider is handed over to the skin.
    auto made = make_skin_slider(id, L"", track, thumb, maximum);
    if (track_image)
        made->track_src = *track_image;
    target.add_control(region, std::move(made));
}

void skin_builder::text(unsigned id, RECT place, skin_text_align align, int size) const {
    auto area = std::make_unique<skin_text>();
    area->id = id;
    area->rect = place;
    area->text_colour = text_colour;
    area->font_size = size;
    area->text_align = align;
    target.add_static(region, std::move(area));
}

void skin_builder::meter(unsigned id, RECT place, const RECT& lit) const {
    auto bar = std::make_unique<skin_progress>();
    bar->type = static_vertical_progress;
    bar->id = id;
    bar->rect = place;
    bar->empty_colour = colour_key;
    bar->show_text = false;
    bar->bar_src = lit;
    target.add_static(region, std::move(bar));
}

void step_skin_slider(HWND window, skin& target, unsigned id, int delta, int minimum, int maximum) {
    // A step past the end stops there: 995 and 10 make 1000.
    const int position = std::clamp(target.get_position(id) + delta, minimum, maximum);
    target.set_position(id, position);
    // Tells the window as if the user had dragged the thumb, so on_slider has one path for both.
    // The id travels where a scroll bar's handle would be, and the position in 16 bits, ample for
    // a maximum of 2500.
    PostMessageW(window, WM_HSCROLL, MAKEWPARAM(SB_THUMBPOSITION, position), static_cast<LPARAM>(id));
}

void forward_key(HWND window, const MSG& message, const GUID& scope) {
    if (message.message != WM_KEYDOWN && message.message != WM_SYSKEYDOWN)
        return;
    // Keys meant for other windows of the thread come by here too, and must not run this window's
    // actions.
    if (message.hwnd != window && !IsChild(window, message.hwnd))
        return;
    if (const auto actions = first_component<action_manager>())
        actions->on_key(&scope, static_cast<int>(message.wParam), {});
}

// True means that the message was one of the meters', even if nothing was drawn: without mixing
// there is no music meter, as add_levels leaves it out.
bool show_meter_message(skin& target, UINT message, WPARAM wparam, bool mixing) {
    switch (message) {
    case music_data_message:
        if (mixing) {
            // Keeps the format and the bytes from changing while the peak is taken from them.
            std::lock_guard hold(last_music.lock);
            auto* player = core::get_player(true);
            // The peak is scaled by the player's volume in thousandths: 500 halves it, and without
            // a player it stays whole.
            show_level(target, music_level_text, music_meter,
                       peak_of(last_music.format, last_music.bytes) * (player ? player->get_volume() : 1000) * 0.001);
        }
        return true;
    case music_stopped_message:
        if (mixing) {
            target.set_progress_position(music_meter, 0);
            target.set_caption(music_level_text, L"inf");
        }
        return true;
    case voice_peak_message:
        // While mixing with the voice off, the meter shows silence although the microphone still
        // delivers peaks. With the sound card the peak shows whatever the voice button says.
        show_level(target, voice_level_text, voice_meter,
                   mixing && !sessions().is_voice_on() ? 0 : static_cast<double>(wparam));
        return true;
    case capture_stopped_message:
        target.set_progress_position(voice_meter, 0);
        target.set_caption(voice_level_text, L"inf");
        return true;
    default:
        return false;
    }
}
