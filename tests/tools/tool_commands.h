// How the tests reach a tool's menu items and its key-bindable actions, as the playlist menu and the key bindings do.
#pragma once

#include "common/core/core.h"
#include "contracts/action_set.h"
#include "contracts/menu_group.h"

#include <stdexcept>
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
