// Makes a table's handler from an operation of a window, which is run only while that window exists:
// `on_window<playlist_window, &playlist_window::sort_command, sort_key::title>`.
#pragma once

#include "contracts/list_info.h"

#include <type_traits>
#include <vector>

// An operation that takes the selected rows gets them before the `Arguments`.
template <class Window, auto Operation, auto... Arguments>
void on_window(const std::vector<list_info*>& selection) {
    Window* window = Window::instance();
    if (!window)
        return;
    if constexpr (std::is_invocable_v<decltype(Operation), Window*, decltype(selection), decltype(Arguments)...>)
        (window->*Operation)(selection, Arguments...);
    else
        (window->*Operation)(Arguments...);
}
