#include "common/services/menu_node.h"

#include "common/core/core.h"
#include "common/core/text.h"
#include "common/services/event_dispatcher.h"

std::vector<menu_item_ref> menu_item_ref::all_of(menu_group& group) {
    std::vector<menu_item_ref> items;
    for (int index = 0, count = group.get_count(); index < count; ++index)
        if (menu_item_ref item{&group, index}; !item.caption().empty())
            items.push_back(item);
    return items;
}

std::optional<menu_item_ref> menu_item_ref::find(int position_code, std::wstring_view caption) {
    for (auto group : components<menu_group>())
        if (int(group->get_menu_position()) == position_code)
            for (menu_item_ref item : all_of(*group))
                if (item.caption() == caption)
                    return item;
    return std::nullopt;
}

std::wstring menu_item_ref::caption() const {
    const wchar_t* text = nullptr;
    if (item_index != no_item)
        group->get_caption(item_index, &text);
    return or_empty(text);
}

void menu_item_ref::run(const std::vector<list_info*>& selection) const {
    // A copy, since the item may reload the menus or the bindings that hold this one.
    const menu_item_ref item = *this;
    if (item.group->is_disabled(item.item_index))
        return;
    item.group->execute(item.item_index, selection);
    announce(event_type::menu_item, item.group, item.item_index);
}

void menu_node::place(const placed_item& new_item) {
    std::wstring_view path = new_item.alias;
    menu_node* parent = this;
    for (std::size_t bar; (bar = path.find(L'|')) != path.npos; path.remove_prefix(bar + 1))
        parent = &parent->add_child(new_item.item.position_code(), path.substr(0, bar), false);
    parent->add_child(new_item.item.position_code(), path, true).placed = new_item;
}

std::vector<placed_item> menu_node::leaves() const {
    std::vector<placed_item> items;
    for (const menu_node& child : children) {
        std::vector<placed_item> below = child.children.empty() ? std::vector{child.placed} : child.leaves();
        items.insert(items.end(), below.begin(), below.end());
    }
    return items;
}

// Submenus of one name and position are one. Items never merge, so that naming two alike loses neither.
menu_node& menu_node::add_child(int code, std::wstring_view child_name, bool is_item) {
    for (menu_node& child : children)
        if (!is_item && !child.children.empty() && child.name == child_name && child.position_code == code)
            return child;
    return children.emplace_back(menu_node{std::wstring(child_name), code});
}
