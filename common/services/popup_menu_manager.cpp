#include "common/services/popup_menu_manager.h"

#include "common/core/core.h"
#include "common/core/handles.h"
#include "common/core/text.h"
#include "common/services/key_names.h"
#include "common/services/menu_arrangement.h"

#include <algorithm>

namespace {

constexpr int lowest_command_id = 40000;
constexpr int ids_per_value = 250;

// The chosen items of an arranged menu. A dynamic group gives its present items, where its first one was arranged.
template <class Predicate>
menu_node tree_of(int menu_index, Predicate is_chosen) {
    menu_node tree;
    std::vector<menu_group*> expanded;
    for (const placed_item& placed : menu_arrangement::instance().top_nodes[menu_index].leaves()) {
        menu_group& group = *placed.item.group;
        if (!group.is_dynamic()) {
            if (is_chosen(placed.item))
                tree.place(placed);
        } else if (!std::ranges::count(expanded, &group)) {
            expanded.push_back(&group);
            for (const menu_item_ref& item : menu_item_ref::all_of(group))
                if (is_chosen(item))
                    tree.place({item, item.caption()});
        }
    }
    return tree;
}

template <class Predicate>
menu_node tree_at(menu_position position, Predicate is_chosen) {
    return tree_of(menu_index_of(int(position)),
                   [&](const menu_item_ref& item) { return item.position_code() == int(position) && is_chosen(item); });
}

bool any_item(const menu_item_ref&) {
    return true;
}

// The items of the positions, with a separator before each position's.
menu_node sections(const wchar_t* name, std::initializer_list<menu_position> positions) {
    menu_node menu{name};
    for (menu_position position : positions) {
        menu.children.push_back({std::wstring(separator_name)});
        std::ranges::move(tree_at(position, any_item).children, std::back_inserter(menu.children));
    }
    return menu;
}

// The system starts the column of keys right where the widest label ends, and under Wine the two then all but touch.
std::wstring shown_caption(const std::wstring& caption) {
    std::wstring shown = caption;
    if (const std::size_t tab = shown.find(L'\t'); tab != std::wstring::npos)
        shown.insert(tab, L"   ");
    return shown;
}

} // namespace

void popup_menu_manager::prepare_menu(int menu_index) {
    prepare(menu_index, menu_index >= 0 && menu_index < menu_count ? tree_of(menu_index, any_item) : menu_node());
}

void popup_menu_manager::prepare_position(menu_position position) {
    prepare(int(position), tree_at(position, [](const menu_item_ref& item) {
                return item.group->is_dynamic() || item.group->get_command_id(item.item_index) < 0;
            }));
}

void popup_menu_manager::prepare_position_all(menu_position position) {
    prepare(int(position), tree_at(position, any_item));
}

void popup_menu_manager::prepare_group(menu_position position, const wchar_t* group_name, const wchar_t* filter) {
    prepare(int(position), tree_at(position, [&](const menu_item_ref& item) {
                return equal_ignoring_case(item.group->get_name(), or_empty(group_name)) &&
                       contains_ignoring_case(item.caption(), or_empty(filter));
            }));
}

HMENU popup_menu_manager::create_hmenu() {
    HMENU menu = CreatePopupMenu();
    append_nodes(menu, root_);
    return menu;
}

void popup_menu_manager::execute(int command_id, const std::vector<list_info*>& selection) {
    if (command_id >= first_id_ && command_id - first_id_ < std::ssize(commands_))
        commands_[command_id - first_id_].run(selection);
}

void popup_menu_manager::get_id_range(int* first, int* end) {
    *first = first_id_;
    *end = first_id_ + int(commands_.size());
}

void popup_menu_manager::track_popup(HWND owner, int x, int y, UINT flags, const std::vector<list_info*>& selection) {
    unique_menu popup(create_hmenu());
    const int chosen = TrackPopupMenu(popup.get(), flags | TPM_NONOTIFY | TPM_RETURNCMD, x, y, 0, owner, nullptr);
    popup.reset();
    execute(chosen, selection);
}

// One run of ids serves all sections, so that no section can grow into those of another.
void popup_menu_manager::track_main_popup(HWND owner, int x, int y, UINT flags) {
    using enum menu_position;
    menu_node whole = sections(L"", {view, option, help, file_exit});
    std::vector submenus{sections(L"파일", {file_open, file_tools}), sections(L"재생", {play})};
    if (!tree_at(play_effects, any_item).children.empty())
        submenus.push_back(sections(L"DSP", {play_effects}));
    whole.children.insert(whole.children.begin(), submenus.begin(), submenus.end());
    prepare(0, std::move(whole));
    track_popup(owner, x, y, flags, {});
}

void popup_menu_manager::run_command(int command_number, const std::vector<list_info*>& selection) {
    for (auto group : components<menu_group>())
        for (int index = 0, count = group->get_count(); index < count; ++index)
            if (command_number >= 0 && group->get_command_id(index) == command_number)
                return menu_item_ref{group.get(), index}.run(selection);
}

void popup_menu_manager::collect_items(std::vector<menu_item_entry>& items) {
    for (int menu = 0; menu < menu_count; ++menu) {
        for (const auto& [item, alias] : tree_of(menu, any_item).leaves()) {
            std::wstring path = split_caption(alias).name;
            if (std::wstring_view(path).substr(path.rfind(L'|') + 1) != separator_name)
                items.push_back({item.group, item.item_index, std::move(path)});
        }
    }
}

void popup_menu_manager::prepare(int id_value, menu_node tree) {
    root_ = std::move(tree);
    first_id_ = lowest_command_id + id_value * ids_per_value;
    commands_.clear();
}

// A separator appears only between two things that are shown. What has no name is hidden.
void popup_menu_manager::append_nodes(HMENU menu, const menu_node& parent) {
    bool wants_separator = false;
    for (const menu_node& node : parent.children) {
        wants_separator |= node.is_separator();
        if (node.is_separator() || split_caption(node.name).name.empty())
            continue;
        if (std::exchange(wants_separator, false) && GetMenuItemCount(menu) > 0)
            AppendMenuW(menu, MF_SEPARATOR, 0, nullptr);
        if (node.children.empty()) {
            append_item(menu, node);
        } else {
            HMENU submenu = CreatePopupMenu();
            append_nodes(submenu, node);
            AppendMenuW(menu, MF_POPUP, reinterpret_cast<UINT_PTR>(submenu), node.name.c_str());
        }
    }
}

void popup_menu_manager::append_item(HMENU menu, const menu_node& node) {
    const auto [group, index] = node.placed.item;
    const UINT id = first_id_ + UINT(commands_.size());
    commands_.push_back(node.placed.item);
    const UINT marks = (group->is_checked(index) ? MF_CHECKED : 0) | (group->is_disabled(index) ? MF_GRAYED : 0);
    AppendMenuW(menu, marks, id, shown_caption(node.name).c_str());
    if (group->is_radio_checked(index))
        CheckMenuRadioItem(menu, id, id, id, MF_BYCOMMAND);
}
