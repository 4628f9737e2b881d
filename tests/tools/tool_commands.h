// How the tests reach a tool's menu items and its key-bindable actions, as the playlist menu and the key bindings do.
#pragma once

#include "common/core/core.h"
#include "common/core/text.h"
#include "common/ui/window.h"
#include "contracts/action_set.h"
#include "contracts/menu_group.h"
#include "tests/kit/desktop.h"

#include <functional>
#include <stdexcept>
#include <string>
#include <string_view>

// The tool's menu group, which lives as long as its library.
inline menu_group& tool_menu(std::wstring_view name) {
    for (auto group : components<menu_group>())
        if (group->get_name() == name)
            return *group.release(); // static
    throw std::runtime_error("no such menu");
}

inline void run_action(std::wstring_view caption) {
    for (auto set : components<action_set>())
        for (int index = 0; index < set->get_count(); ++index) {
            const wchar_t* text = nullptr;
            set->get_caption(index, &text);
            if (text && text == caption)
                return set->execute(index, {});
        }
    throw std::runtime_error("no such action");
}

// From another thread than the window's: waits for the program's message box, answers it, and returns its text.
inline std::wstring answer_message_box() {
    const HWND box = kit::wait_for_window(
        [](HWND window) { return kit::title_of(window) == L"VuMo Player" && GetDlgItem(window, 0xFFFF); });
    std::wstring text = window_text(GetDlgItem(box, 0xFFFF));
    PostMessageW(box, WM_COMMAND, IDOK, 0);
    if (!kit::wait_until([&] { return !IsWindow(box); }))
        throw std::runtime_error("the message box stays");
    return text;
}

// The items of a tool window's add menu, from the top.
enum class add_item { files = 1, folder, playlists };

// From another thread than the window's, once its add menu is on its way: picks the item, and in the file dialog that
// follows types the path (ASCII only). `confirming` runs just before the dialog's OK.
inline void add_through_the_file_dialog(HWND window, add_item item, const std::wstring& path,
                                        const std::function<void(HWND dialog)>& confirming = {}) {
    kit::wait_for_window(L"#32768");
    for (int step = 0; step < int(item); ++step)
        kit::press_key("Down");
    kit::press_key("Return");
    const HWND dialog = kit::wait_for_window([&](HWND candidate) {
        return GetWindow(candidate, GW_OWNER) == window && kit::class_of(candidate) == L"#32770";
    });
    kit::activate(dialog);
    kit::type_text(to_utf8(path));
    if (confirming)
        confirming(dialog);
    kit::press_key("Return");
}
