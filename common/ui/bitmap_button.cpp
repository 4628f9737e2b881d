/*
 * Draws a button from up to three state images and turns the mouse and Enter into a click posted
 * to the parent. Two flags, `pressed_` and `hovered_`, hold its state: the message handlers change
 * them through `set_state`, which asks for a repaint, and `paint` chooses image and text colour
 * from them. `init` attaches the window and `deinit` gives up the images.
 */
#include "common/ui/bitmap_button.h"

#include "common/core/core.h"
#include "common/ui/bitmap_cache.h"
#include "common/ui/dib.h"
#include "common/ui/window.h"

namespace {

constexpr COLORREF disabled_text_color = RGB(140, 146, 156);
constexpr int focus_inset = 3;

// Blending would turn the one-pixel dots of a caption such as "..." into a pale grey that reads as disabled.
bool is_only_dots(std::wstring_view caption) {
    return !caption.empty() && caption.find_first_not_of(L'.') == std::wstring_view::npos;
}

RECT shrunk(RECT rect, int by) {
    InflateRect(&rect, -by, -by);
    return rect;
}

} // namespace

void bitmap_button::init(HWND window, const RECT* rect, unsigned normal_id, unsigned over_id, unsigned down_id) {
    // Unless it is owner-drawn, a real button paints its own face whenever its state changes.
    if (has_window_class(window, L"Button"))
        change_style(window, BS_TYPEMASK, BS_OWNERDRAW);
    // A static control does not normally have this style, and Tab would pass it by in a dialog.
    change_style(window, 0, WS_TABSTOP);
    place_window(window, *rect);
    normal_.image = bitmap_cache_acquire(normal_id);
    over_.image = bitmap_cache_acquire(over_id);
    down_.image = bitmap_cache_acquire(down_id);
    subclass::init(window);
    invalidate();
}

void bitmap_button::init_standard(HWND window) {
    const resource_scope resources(core::get_common_instance());
    const RECT rect = child_rect_of(window);
    const std::wstring text = window_text(window);
    init(window, &rect, bitmap_button_normal, bitmap_button_over, bitmap_button_down);
    // Caption and tooltip start out equal, which is what later lets the tooltip follow the caption
    // in `on_set_text`.
    set_caption(text.c_str(), default_font_face().c_str(), default_font_points(), false, black_color, hot_text_color,
                hot_text_color, DT_CENTER);
    set_tooltip(text.c_str());
}

void bitmap_button::set_caption(const wchar_t* caption, const wchar_t* face_name, int font_size, bool bold,
                                COLORREF normal_color, COLORREF over_color, COLORREF down_color, unsigned text_format) {
    // The caption must not be null. The text colour is left out of the style here because `paint`
    // sets it from the current state.
    caption_ = caption;
    style_ = {.face = face_name, .points = font_size, .bold = bold};
    normal_.color = normal_color;
    over_.color = over_color;
    down_.color = down_color;
    text_format_ = text_format;
    invalidate();
}

void bitmap_button::deinit() {
    // Gives up this button's share in the cached images; one that no other control holds is
    // deleted.
    normal_.image = over_.image = down_.image = nullptr;
    pressed_ = hovered_ = false;
    painted_control::deinit();
}

LRESULT bitmap_button::window_proc(UINT message, WPARAM wparam, LPARAM lparam) {
    switch (message) {
    case WM_GETDLGCODE:
        // In a dialog, Enter normally goes to the default button; this answer tells the dialog
        // which keys to leave to this control.
        return dialog_code(lparam);
    case WM_SETCURSOR:
        show_hand_cursor();
        return TRUE;
    case WM_LBUTTONDOWN:
    // Windows can send this in place of the second press of a quick pair, which would otherwise be
    // lost.
    case WM_LBUTTONDBLCLK:
        on_lbutton_down();
        return 0;
    case WM_LBUTTONUP:
        on_lbutton_up(point_of(lparam));
        return 0;
    case WM_MOUSEMOVE:
        on_mouse_move();
        break;
    case WM_MOUSELEAVE:
        set_state(pressed_, false);
        break;
    case WM_CAPTURECHANGED:
    case WM_KILLFOCUS:
    case WM_ENABLE:
        // A press cannot be completed once capture, focus or the enabled state changes, so the
        // button must not stay down.
        set_state(false, false);
        break;
    case WM_KEYDOWN:
        if (wparam == VK_RETURN)
            set_state(true, hovered_);
        break;
    case WM_KEYUP:
        if (wparam == VK_RETURN)
            on_enter_up();
        break;
    case WM_SETTEXT:
        on_set_text(lparam ? reinterpret_cast<const wchar_t*>(lparam) : L"");
        break;
    }
    return painted_control::window_proc(message, wparam, lparam);
}

void bitmap_button::paint(HDC dc, const RECT& client) {
    const look& shown = current_look();
    // The button face shows wherever no image covers it.
    dib::fill_solid_rect(dc, client, GetSysColor(COLOR_BTNFACE));
    if (shown.image)
        draw_nine_slice(dc, client, *shown.image);
    // Chosen at each paint, so the style need not be updated when the window is enabled or
    // disabled.
    style_.colour = IsWindowEnabled(hwnd) ? shown.color : disabled_text_color;
    draw_styled_text(dc, caption_.c_str(), shrunk(client, 1), style_,
                     text_format_ | DT_SINGLELINE | DT_VCENTER | DT_END_ELLIPSIS, !is_only_dots(caption_));
    if (has_focus()) {
        const RECT focus = shrunk(client, focus_inset);
        DrawFocusRect(dc, &focus);
    }
}

// A missing down image falls back to the hover look if the pointer is over the button, and a
// missing hover image to the normal one. The colour comes from the same look as the image.
const bitmap_button::look& bitmap_button::current_look() const {
    if (pressed_ && down_.image)
        return down_;
    return hovered_ && over_.image ? over_ : normal_;
}

void bitmap_button::set_state(bool pressed, bool hovered) {
    // Mouse moves and the repeats of a held key arrive in great number; without this test each
    // would cause a repaint.
    if (pressed == pressed_ && hovered == hovered_)
        return;
    pressed_ = pressed;
    hovered_ = hovered;
    invalidate();
}

void bitmap_button::on_lbutton_down() {
    SetFocus(hwnd);
    // With the capture, the release arrives here even when the pointer has left the button.
    if (GetCapture() != hwnd)
        SetCapture(hwnd);
    set_state(true, hovered_);
}

void bitmap_button::on_lbutton_up(POINT point) {
    release_capture_of(hwnd);
    post_click();
    // Must come before `on_mouse_move`, which does nothing while the button is pressed. Hovering
    // then resumes if the pointer is still inside.
    set_state(false, false);
    const RECT client = client_rect_of(hwnd);
    if (PtInRect(&client, point))
        on_mouse_move();
}

void bitmap_button::on_mouse_move() {
    if (pressed_)
        return;
    // Windows reports the pointer's leaving once per request, so the request is renewed with each
    // move. Without it the hover look would stay.
    TRACKMOUSEEVENT tracking{.cbSize = sizeof tracking, .dwFlags = TME_LEAVE, .hwndTrack = hwnd};
    TrackMouseEvent(&tracking);
    set_state(false, true);
}

// The release of an Enter that closed another window arrives here too, and must not click the button again.
void bitmap_button::on_enter_up() {
    if (pressed_)
        post_click();
    set_state(false, hovered_);
}

void bitmap_button::on_set_text(const wchar_t* text) {
    // Compared before the caption changes: a tooltip equal to the old caption follows it, while
    // one with a text of its own stays.
    if (get_tooltip_text() == caption_)
        set_tooltip(text);
    caption_ = text;
}

void bitmap_button::post_click() const {
    // Posted rather than sent, so the parent acts after this handler has returned and may then
    // destroy the button.
    PostMessageW(GetParent(hwnd), WM_COMMAND, MAKEWPARAM(GetDlgCtrlID(hwnd), BN_CLICKED),
                 reinterpret_cast<LPARAM>(hwnd));
}
