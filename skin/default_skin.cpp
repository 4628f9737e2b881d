#include "skin/default_skin.h"

#include "contracts/module.h"
#include "contracts/skin_ids.h"

namespace {

// The backdrop of the spectrum shows this grid unlit.
constexpr int spectrum_bars = 15;
constexpr int spectrum_rows = 15;

} // namespace

window_layout* default_skin::layout_of(int type) {
    switch (type) {
    case skin_main_window:
    case skin_compact_window:
        return &main_layout_;
    case skin_playlist_window:
        return &playlist_layout_;
    case skin_mini_player:
        return &mini_layout_;
    default:
        return nullptr;
    }
}

skin* default_skin::create_skin(int type, const skin_params* params) {
    window_layout* layout = layout_of(type);
    return layout && params ? layout->create(type, *params) : nullptr;
}

void default_skin::destroy_skin(int type) {
    if (window_layout* layout = layout_of(type))
        layout->destroy();
}

dib* default_skin::get_element(int type, int id) {
    window_layout* layout = layout_of(type);
    return layout ? layout->element(id) : nullptr;
}

const RECT* default_skin::get_rect(int type, int id) {
    window_layout* layout = layout_of(type);
    return layout ? layout->rect(id) : nullptr;
}

const RECT* default_skin::get_window_rect(int type) {
    window_layout* layout = layout_of(type);
    return layout ? layout->design_rect(type) : nullptr;
}

bool default_skin::get_visual_settings(int* bars, int* rows, COLORREF* bar_colour, COLORREF* peak_colour) {
    *bars = spectrum_bars;
    *rows = spectrum_rows;
    *bar_colour = *peak_colour = white;
    return true;
}

bool default_skin::get_rects(RECT* speaker_area, RECT* listener) {
    *speaker_area = *main_layout_.rect(main_rect::speaker_area);
    *listener = *main_layout_.rect(main_rect::listener);
    return true;
}

HINSTANCE default_skin::get_resource_instance() {
    return get_module_instance();
}

skin* default_skin::create_dialog_skin(HWND dialog, RECT rect, const wchar_t* caption, bool minimize) {
    return dialog_frames_.create(dialog, rect, caption, minimize);
}

void default_skin::destroy_dialog_skin(skin* frame) {
    dialog_frames_.destroy(frame);
}

void default_skin::draw_caption(skin* frame, HWND dialog, const wchar_t* caption) {
    dialog_frames_.draw_caption(frame, dialog, caption);
}
