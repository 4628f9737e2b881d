// One table of a window's commands, from which both its buttons and its actions are served, so that each command is
// listed once. A command may have a button, an action caption, or both.
//
//     inline constexpr window_command<tool_window> tool_commands[] = {
//         window_command<tool_window>::of<&tool_window::add>(IDC_ADD, L"도구 추가"),
//         window_command<tool_window>::of<&tool_window::show_help>(IDC_HELP),
//         window_command<tool_window>::action(L"도구 닫기", tool_window::close_if_open),
//     };
//
// The window's `on_command` hands a button to `run_button_command`; the action set takes
// `action_items_of<tool_commands>`, in the table's order. `run` in place of `of` sends the command through the window's
// `run_command`, for a window that guards its commands there.
#pragma once

#include "common/services/table_action_set.h"

#include <algorithm>
#include <array>
#include <cstddef>
#include <span>

inline constexpr int no_button = -1;

template <class Window>
struct window_command {
    using member = void (Window::*)();

    int button = no_button;
    const wchar_t* caption = nullptr;
    member command = nullptr;
    void (*run_if_open)() = nullptr;
    bool through_run_command = false;

    // A member of the window, called as it is.
    template <member Command>
    static constexpr window_command of(int button, const wchar_t* caption = nullptr) {
        return {button, caption, Command, &Window::template run_if_open<Command>};
    }
    // A member of the window, through the window's `run_command`.
    template <member Command>
    static constexpr window_command run(int button, const wchar_t* caption = nullptr) {
        return {button, caption, Command, &Window::template run_command_if_open<Command>, true};
    }
    // An action of no button and of no member, such as closing the window.
    static constexpr window_command action(const wchar_t* caption, void (*run)()) {
        return {no_button, caption, nullptr, run};
    }
};

// False when no command of the table has that button.
template <class Window>
bool run_button_command(Window& window, std::span<const window_command<Window>> table, int button) {
    if (button == no_button)
        return false;
    const auto found = std::ranges::find(table, button, &window_command<Window>::button);
    if (found == table.end())
        return false;
    if (found->through_run_command)
        window.run_command(found->command);
    else
        (window.*(found->command))();
    return true;
}

// The commands that have a caption, as the rows of an action set.
template <const auto& table>
constexpr auto action_items_of() {
    constexpr std::size_t count = std::ranges::count_if(table, [](const auto& entry) { return entry.caption; });
    std::array<action_item, count> items{};
    std::size_t next = 0;
    for (const auto& entry : table)
        if (entry.caption)
            items[next++] = {entry.caption, entry.run_if_open};
    return items;
}
