// The skin's hold on its window: messages, painting, cursors and tooltips.
#include "common/ui/skin/skin.h"

#include "common/core/core.h"
#include "common/core/handles.h"
#include "common/ui/skin/skin_geometry.h"
#include "common/ui/window.h"

#include <commctrl.h>

#include <algorithm>
#include <utility>
#include <vector>

namespace {

constexpr const wchar_t* skin_property = L"SKIN_OBJECT";

// The skin of each window that one holds, as its property says too. The procedure looks it up for every message, and
// Wine asks its server for every property read.
std::vector<std::pair<HWND, skin*>>& skinned_windows() {
    static std::vector<std::pair<HWND, skin*>> windows;
    return windows;
}

skin* skin_of(HWND window) {
    const auto& windows = skinned_windows();
    const auto found = std::ranges::find(windows, window, &std::pair<HWND, skin*>::first);
    return found == windows.end() ? nullptr : found->second;
}

TOOLINFOW tool_of(HWND window, UINT_PTR tool_id, const wchar_t* text) {
    // The size that every version of the common controls accepts.
    return {.cbSize = TTTOOLINFOW_V2_SIZE, .hwnd = window, .uId = tool_id, .lpszText = const_cast<wchar_t*>(text)};
}

void relay_to_tooltip(HWND tooltip, MSG message) {
    SendMessageW(tooltip, TTM_RELAYEVENT, 0, reinterpret_cast<LPARAM>(&message));
}

std::optional<LRESULT> answer_if(bool handled, LRESULT result) {
    return handled ? std::optional(result) : std::nullopt;
}

// The button that the user counts as the left one, as it is now, not as the message queue has seen it so far.
bool primary_button_is_down() {
    return GetAsyncKeyState(GetSystemMetrics(SM_SWAPBUTTON) ? VK_RBUTTON : VK_LBUTTON) < 0;
}

bool is_mouse_move(WPARAM command) {
    return (command & 0xFFF0) == SC_MOVE && (command & 0x000F) != 0;
}

} // namespace

skin::skin(bool resizable) : resizable_(resizable) {}

skin::~skin() {
    unsubclass();
}

void skin::subclass(HWND window) {
    release_window();
    if (!IsWindow(window))
        return;
    hwnd_ = window;
    change_style(window, WS_CAPTION | WS_THICKFRAME | WS_MAXIMIZEBOX, 0);
    change_extended_style(window, WS_EX_DLGMODALFRAME, 0);
    SetPropW(window, skin_property, this);
    // A window that died under its skin may have left its handle to this one.
    std::erase_if(skinned_windows(), [window](const auto& entry) { return entry.first == window; });
    skinned_windows().emplace_back(window, this);
    old_proc_ = reinterpret_cast<WNDPROC>(SetWindowLongPtrW(window, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(wndproc)));
}

void skin::unsubclass() {
    clear_control();
    release_window();
    clear_region();
    resize_regions_.clear();
}

void skin::release_window() {
    if (!hwnd_)
        return;
    on_capture_lost();
    release_capture_of(hwnd_);
    if (tooltip_)
        DestroyWindow(std::exchange(tooltip_, nullptr));
    tools_.clear();
    SetWindowLongPtrW(hwnd_, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(old_proc_));
    std::erase(skinned_windows(), std::pair(hwnd_, this));
    RemovePropW(std::exchange(hwnd_, nullptr), skin_property);
}

LRESULT CALLBACK skin::wndproc(HWND window, UINT message, WPARAM wparam, LPARAM lparam) {
    skin* self = skin_of(window);
    if (!self)
        return DefWindowProcW(window, message, wparam, lparam);
    // Read first: a handler can lead to the end of the skin.
    const WNDPROC own_procedure = self->old_proc_;
    if (const auto result = self->window_proc(message, wparam, lparam))
        return *result;
    return CallWindowProcW(own_procedure, window, message, wparam, lparam);
}

std::optional<LRESULT> skin::window_proc(UINT message, WPARAM wparam, LPARAM lparam) {
    // A press puts the tip away, before the button opens a menu or a window where the tip would lie over it.
    // A tip that was still waiting to show is stopped by a move off every tool, which a press alone does not do.
    if (message == WM_LBUTTONDOWN || message == WM_RBUTTONDOWN || message == WM_LBUTTONDBLCLK) {
        relay_to_tooltip(tooltip_, {hwnd_, message, wparam, lparam});
        relay_to_tooltip(tooltip_, {hwnd_, WM_MOUSEMOVE, 0, MAKELPARAM(-1, -1)});
    }
    switch (message) {
    case WM_LBUTTONDOWN:
        SetFocus(hwnd_);
        on_lbutton_down(point_of(lparam));
        break;
    case WM_LBUTTONDBLCLK:
        on_lbutton_down(point_of(lparam));
        [[fallthrough]];
    case WM_RBUTTONUP:
        return answer_if(active_control_at(point_of(lparam)), 0);
    case WM_LBUTTONUP:
        on_lbutton_up(point_of(lparam));
        break;
    case WM_MOUSEMOVE:
        relay_to_tooltip(get_tooltip(), {hwnd_, message, wparam, lparam});
        on_mouse_move(point_of(lparam));
        break;
    case WM_MOUSELEAVE:
    case WM_ACTIVATE:
        set_hot(nullptr);
        break;
    case WM_SYSCOMMAND:
        // A click that is over before its move begins would leave the window on the pointer, taking the keys, until
        // the next click.
        return answer_if(is_mouse_move(wparam) && !primary_button_is_down(), 0);
    case WM_CAPTURECHANGED:
        if (reinterpret_cast<HWND>(lparam) != hwnd_)
            on_capture_lost();
        break;
    case WM_TIMER:
        if (wparam == repeat_timer && repeat_control_)
            post_command(repeat_control_->id);
        return answer_if(wparam == repeat_timer, 0);
    case WM_SETCURSOR:
        return answer_if(reinterpret_cast<HWND>(wparam) == hwnd_ && LOWORD(lparam) == HTCLIENT && on_set_cursor(),
                         TRUE);
    case WM_PAINT:
        on_paint();
        break;
    case WM_ERASEBKGND:
        canvas_.draw(reinterpret_cast<HDC>(wparam), 0, 0);
        return answer_if(!canvas_.empty(), 0);
    case WM_COMMAND:
        forward_command(LOWORD(wparam));
        break;
    case WM_NCDESTROY:
        release_window();
        break;
    }
    return std::nullopt;
}

void skin::on_paint() {
    const paint_dc paint(hwnd_);
    canvas_.draw(paint.get(), 0, 0);
}

void skin::forward_command(WORD id) {
    if (owner && !GetDlgItem(hwnd_, id))
        PostMessageW(owner, WM_COMMAND, id, 0);
}

bool skin::on_set_cursor() {
    POINT pointer;
    if (!GetCursorPos(&pointer) || !ScreenToClient(hwnd_, &pointer))
        return false;
    const _resize_region* piece = grip_at(pointer);
    if (!piece && !find_control(pointer))
        return false;
    SetCursor(LoadCursorW(nullptr, piece ? grip_of(piece->code)->cursor : IDC_HAND));
    return true;
}

void skin::invalidate(const RECT& rect) {
    // Without a window this would repaint the whole desktop. A hidden window is painted whole when it is shown, so only
    // a shown one is told what changed: each invalidation is a round trip to the window system, and a window being
    // built would be told of every control.
    if (hwnd_ && IsWindowVisible(hwnd_))
        InvalidateRect(hwnd_, &rect, FALSE);
}

// A window of its own for the tips costs milliseconds, and a window may be built several times before the pointer
// comes near it: the tools wait in a list until the tips are first asked for.
HWND skin::get_tooltip() const {
    if (tooltip_ || !hwnd_)
        return tooltip_;
    InitCommonControls();
    // Under Wine a tip may be handed to the window manager, which would give it the keyboard.
    tooltip_ =
        CreateWindowExW(WS_EX_NOACTIVATE, TOOLTIPS_CLASSW, nullptr, WS_POPUP | TTS_ALWAYSTIP, CW_USEDEFAULT,
                        CW_USEDEFAULT, CW_USEDEFAULT, CW_USEDEFAULT, hwnd_, nullptr, core::get_instance(), nullptr);
    for (const tool_entry& entry : tools_) {
        TOOLINFOW tool = tool_of(hwnd_, entry.id, entry.text.c_str());
        tool.rect = entry.rect;
        SendMessageW(tooltip_, TTM_ADDTOOLW, 0, reinterpret_cast<LPARAM>(&tool));
    }
    return tooltip_;
}

// An empty text removes the tool. A tool that is set again goes to the end, as it does in the tooltip. Without a
// window there are no tips.
void skin::set_tool(UINT_PTR tool_id, const RECT& rect, const wchar_t* text) {
    std::erase_if(tools_, [&](const tool_entry& entry) { return entry.id == tool_id; });
    if (*text && hwnd_)
        tools_.push_back({tool_id, rect, text});
    if (!tooltip_)
        return;
    TOOLINFOW tool = tool_of(hwnd_, tool_id, text);
    tool.rect = rect;
    SendMessageW(tooltip_, TTM_DELTOOLW, 0, reinterpret_cast<LPARAM>(&tool));
    if (*text)
        SendMessageW(tooltip_, TTM_ADDTOOLW, 0, reinterpret_cast<LPARAM>(&tool));
}

void skin::set_tool_text(UINT_PTR tool_id, const wchar_t* text) {
    const auto found = std::ranges::find(tools_, tool_id, &tool_entry::id);
    if (found != tools_.end())
        found->text = text;
    if (!tooltip_)
        return;
    TOOLINFOW tool = tool_of(hwnd_, tool_id, text);
    SendMessageW(tooltip_, TTM_UPDATETIPTEXTW, 0, reinterpret_cast<LPARAM>(&tool));
}
