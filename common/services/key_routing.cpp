#include "common/services/key_routing.h"

#include "common/core/core.h"
#include "common/services/shortcut_edit.h"
#include "contracts/action_set.h"

#include <algorithm>

namespace {

bool is_press_for(const MSG& message, HWND window) {
    return (message.message == WM_KEYDOWN || message.message == WM_SYSKEYDOWN) && window &&
           (message.hwnd == window || IsChild(window, message.hwnd));
}

bool is_editing_key(int key) {
    constexpr int clipboard_and_undo[] = {'A', 'C', 'V', 'X', 'Y', 'Z'};
    return key == VK_BACK || key == VK_DELETE || key == VK_INSERT || (key >= VK_PRIOR && key <= VK_DOWN) ||
           std::ranges::find(clipboard_and_undo, key) != std::end(clipboard_and_undo);
}

// A box that takes text keeps the keys that type and edit in it, so that a binding runs from it only for a combination
// with Ctrl or Alt that the box has no use for, such as Ctrl+S. The key-capture box keeps every key.
bool stays_in_box(HWND control, int key) {
    if (dynamic_cast<shortcut_edit*>(subclass::from_window(control)))
        return true;
    if (!(SendMessageW(control, WM_GETDLGCODE, 0, 0) & DLGC_HASSETSEL))
        return false;
    const bool combined = GetKeyState(VK_CONTROL) < 0 || GetKeyState(VK_MENU) < 0;
    return !combined || is_editing_key(key);
}

bool moves_in_a_list(int key) {
    return key == VK_UP || key == VK_DOWN || (key >= VK_PRIOR && key <= VK_HOME);
}

// Returns whether anything is bound to the key.
bool run_bindings_of(const key_window& window, action_manager& actions, int key) {
    // Asked for twice, since the menu item may remove the selected rows.
    auto selection = [&] { return window.selection ? window.selection() : std::vector<list_info*>(); };
    const bool in_menu = window.menu_context && actions.on_menu_key(*window.menu_context, key, selection());
    return (IsWindow(window.hwnd) && actions.on_key(window.scope, key, selection())) || in_menu;
}

// A key held down repeats its press in whatever window has the focus by then: the Return that saved and closed a dialog
// would go on to play the chosen row. So a window takes the repeats only of a press that it took itself, and as they
// follow each other: the first comes after the keyboard's repeat delay, at most a second, the others sooner.
bool began_elsewhere(const MSG& message, const key_window& window) {
    constexpr DWORD longest_repeat_delay_ms = 1100;
    static struct {
        WPARAM key = 0;
        HWND window = nullptr;
        DWORD time = 0;
    } last_press;
    const bool repeated = message.lParam & (LPARAM(1) << 30);
    const bool follows = last_press.key == message.wParam && last_press.window == window.hwnd &&
                         message.time - last_press.time <= longest_repeat_delay_ms;
    if (repeated && !follows)
        return true;
    last_press = {message.wParam, window.hwnd, message.time};
    return false;
}

} // namespace

bool run_key_bindings(const MSG& message, const key_window& window) {
    const int key = static_cast<int>(message.wParam);
    if (!is_press_for(message, window.hwnd) || began_elsewhere(message, window) || stays_in_box(message.hwnd, key))
        return false;
    const auto actions = first_component<action_manager>();
    if (!actions)
        return false;
    if (run_bindings_of(window, *actions, key))
        return true;
    return window.menu_context == playlist_window_context && !moves_in_a_list(key) &&
           run_bindings_of({window.hwnd, &main_window_scope, main_window_context}, *actions, key);
}
