#include "common/services/shortcut_edit.h"

#include "common/core/text.h"
#include "common/services/key_names.h"

#include <imm.h>

void shortcut_edit::attach(HWND box, key_receiver on_key) {
    on_key_ = std::move(on_key);
    init(box);
    // In Hangul mode the input method would take the letter keys, and write into the box.
    ImmAssociateContext(box, nullptr);
}

void shortcut_edit::show(const std::wstring& key) {
    only_modifiers_ = false;
    key_ = key;
    SetWindowTextW(hwnd, key.c_str());
}

LRESULT shortcut_edit::window_proc(UINT message, WPARAM wparam, LPARAM lparam) {
    constexpr LPARAM was_down = 1 << 30;
    switch (message) {
    case WM_KEYDOWN:
    case WM_SYSKEYDOWN:
        if (!(lparam & was_down))
            on_key_down(int(wparam));
        return 0;
    case WM_KEYUP:
    case WM_SYSKEYUP:
        if (only_modifiers_)
            choose(L"");
        return 0;
    case WM_KILLFOCUS: // the modifier was part of Shift+Tab or Alt+Tab
        show(key_);
        return pass_on(message, wparam, lparam);
    case WM_CHAR:
    case WM_SYSCHAR:
    case WM_PASTE:
    case WM_CONTEXTMENU:
        return 0;
    default:
        return pass_on(message, wparam, lparam);
    }
}

void shortcut_edit::on_key_down(int virtual_key) {
    if (!is_modifier_key(virtual_key))
        return choose(key_text_of_press(virtual_key));
    SetWindowTextW(hwnd, std::wstring(trimmed(held_modifiers(), L"+")).c_str());
    only_modifiers_ = true;
}

void shortcut_edit::choose(const std::wstring& key) {
    show(key);
    on_key_(key);
}

void refuse_duplicate_key(HWND page, const std::wstring& owner) {
    MessageBoxW(page, owner.c_str(), L"단축키 중복", MB_OK);
}
