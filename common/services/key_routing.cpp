#include "common/services/key_routing.h"

#include "common/core/core.h"
#include "contracts/action_set.h"

namespace {

bool is_press_for(const MSG& message, HWND window) {
    return (message.message == WM_KEYDOWN || message.message == WM_SYSKEYDOWN) && window &&
           (message.hwnd == window || IsChild(window, message.hwnd));
}

bool takes_text(HWND control) {
    return SendMessageW(control, WM_GETDLGCODE, 0, 0) & DLGC_HASSETSEL;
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

} // namespace

void run_key_bindings(const MSG& message, const key_window& window) {
    if (!is_press_for(message, window.hwnd) || takes_text(message.hwnd))
        return;
    const auto actions = first_component<action_manager>();
    const int key = static_cast<int>(message.wParam);
    if (!actions || run_bindings_of(window, *actions, key))
        return;
    if (window.menu_context == playlist_window_context && !moves_in_a_list(key))
        run_bindings_of({window.hwnd, &main_window_scope, main_window_context}, *actions, key);
}
