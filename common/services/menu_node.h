// Menus as trees of the items of `menu_group` components, which are static and so are held by plain pointers.
#pragma once

#include "contracts/menu_group.h"

#include <optional>
#include <string>

inline constexpr std::wstring_view separator_name = L"-";

// One item of one group.
struct menu_item_ref {
    // Stands for a dynamic group that has no items just now.
    static constexpr int no_item = -1;

    static std::vector<menu_item_ref> all_of(menu_group& group);
    // The first item at that position with exactly that caption.
    static std::optional<menu_item_ref> find(int position_code, std::wstring_view caption);

    std::wstring caption() const;
    int position_code() const { return int(group->get_menu_position()); }
    // Unless it is disabled; and announces that it ran.
    void run(const std::vector<list_info*>& selection) const;
    bool operator==(const menu_item_ref&) const = default;

    menu_group* group = nullptr;
    int item_index = 0;
};

// An item, and where the user wants it: submenus and name joined with "|", then optionally a tab and a shortcut.
struct placed_item {
    menu_item_ref item;
    std::wstring alias;
};

struct menu_node {
    // Adds the item at the end of its submenu, making the submenus that are missing.
    void place(const placed_item& placed);
    // The items below this node, in the order of the menu.
    std::vector<placed_item> leaves() const;
    bool is_separator() const { return children.empty() && name == separator_name; }

    std::wstring name; // an item's includes its tab and shortcut
    int position_code = 0;
    placed_item placed; // of a node without children
    std::vector<menu_node> children;

private:
    menu_node& add_child(int code, std::wstring_view child_name, bool is_item);
};
