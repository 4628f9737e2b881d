/*
 * Builds the twelve menu trees from the items of all menu groups, in a default order or as the
 * stored menu file has them, and writes that file. Loading empties the trees and lets an arranger
 * move items from its waiting list into them. Saving and resetting change the file and then load
 * again, so the trees follow the file even when the change failed. An item's position code decides
 * its menu, and through it the window context in which its key counts.
 */
#include "common/services/menu_arrangement.h"

#include "common/core/core.h"
#include "common/services/service_files.h"
#include "contracts/action_manager.h"
#include "contracts/menu_manager.h"

#include <algorithm>

namespace {

struct menu_description {
    const char* element;
    const wchar_t* title;
    menu_position first_position;
};

using enum menu_position;
// The rows must follow the menu indexes and have rising first positions, since menu_index_of
// searches them from the end.
constexpr menu_description menus[menu_count] = {
    {"file", L"파일", file_open},
    {"play", L"재생", play},
    {"view", L"보기", view},
    {"option", L"옵션", option},
    {"help", L"도움말", help},
    {"playlist", L"재생 목록", playlist},
    {"playlist_add", L"재생 목록 추가", playlist_add},
    {"playlist_del", L"재생 목록 삭제", playlist_del},
    {"playlist_operation", L"재생 목록 관리", playlist_operation},
    {"miniplayer", L"미니플레이어", miniplayer},
    {"miniplayer_add", L"미니플레이어 추가", miniplayer_add},
    {"miniplayer_del", L"미니플레이어 삭제", miniplayer_del},
};

// Looks at the last part of the path only. Without a "|", rfind gives npos, and adding 1 wraps to
// 0, so the whole caption is compared.
bool is_separator(std::wstring_view caption) {
    return caption.substr(caption.rfind(L'|') + 1) == separator_name;
}

// One load: the items that have no place yet, in the order of the registry.
class arranger {
public:
    explicit arranger(std::array<menu_node, menu_count>& top_nodes) : top_nodes_(top_nodes) {
        for (auto group : components<menu_group>()) {
            std::vector<menu_item_ref> items = menu_item_ref::all_of(*group);
            // A dynamic group that has no items at the moment is represented by a placeholder, so
            // that it still gets a place in its menu.
            if (items.empty() && group->is_dynamic())
                items.push_back({group.get(), menu_item_ref::no_item});
            waiting_.insert(waiting_.end(), items.begin(), items.end());
        }
    }

    // By position, and within one the items that have a command number first.
    void build_default() {
        // False sorts before true, so an item with a number precedes one without at the same
        // position. The stable sort leaves equal items in the order of the registry.
        std::ranges::stable_sort(waiting_, {}, [](const menu_item_ref& item) {
            bool has_number = item.item_index >= 0 && item.group->get_command_id(item.item_index) >= 0;
            return std::pair(item.position_code(), !has_number);
        });
        place_waiting([](const menu_item_ref&) { return true; });
    }

    // Stored entries come first, in the order of the file; items that the file does not mention
    // are added after them.
    void follow(xml_node root) {
        for (const menu_description& menu : menus)
            for (xml_node stored : root.child(menu.element).children("node"))
                place_stored(stored);
        // A separator that the user has not kept stays away.
        place_waiting([&](const menu_item_ref& item) {
            // The separators of a group with no stored item of its own are still placed, as for a
            // group that is new since the file was saved.
            return !is_separator(item.caption()) || !std::ranges::count(arranged_groups_, item.group);
        });
    }

private:
    void place_stored(xml_node stored) {
        const std::wstring caption = stored.text(), alias = stored.attribute("alias");
        const int code = stored.int_attribute("type");
        // Compares the item's own caption, not the alias, which the user may have changed. An
        // entry whose item no longer exists finds nothing and is skipped.
        auto found = std::ranges::find_if(waiting_, [&](const menu_item_ref& item) {
            return item.position_code() == code && item.caption() == caption;
        });
        if (found == waiting_.end())
            return;
        // A copy, since erasing from the vector invalidates what the iterator points to.
        const menu_item_ref item = *found;
        // The first stored entry of a dynamic group brings in all its present items, under their
        // own captions. Later entries of that group then find nothing waiting.
        if (item.group->is_dynamic())
            return place_waiting([&](const menu_item_ref& other) { return other.group == item.group; });
        waiting_.erase(found);
        arranged_groups_.push_back(item.group);
        place({item, alias.empty() ? caption : alias});
    }

    template <class Predicate>
    void place_waiting(Predicate is_chosen) {
        // Places everything before erasing, so the predicate is asked twice and must answer the
        // same both times.
        for (const menu_item_ref& item : waiting_)
            if (is_chosen(item))
                place({item, item.caption()});
        std::erase_if(waiting_, is_chosen);
    }

    void place(const placed_item& placed) { top_nodes_[menu_index_of(placed.item.position_code())].place(placed); }

    std::array<menu_node, menu_count>& top_nodes_;
    std::vector<menu_item_ref> waiting_;
    std::vector<menu_group*> arranged_groups_;
};

} // namespace

// Takes the last menu that starts at or before the code, so a code between the starts of two menus
// belongs to the earlier one. Codes beyond miniplayer_del, and those before the second menu, fall
// to the file menu.
int menu_index_of(int position_code) {
    for (int index = menu_count - 1; position_code <= int(miniplayer_del) && index > 0; --index)
        if (position_code >= int(menus[index].first_position))
            return index;
    return file_menu;
}

int window_context_of(int position_code) {
    const int menu = menu_index_of(position_code);
    return menu >= miniplayer_menu ? mini_player_context
           : menu >= playlist_menu ? playlist_window_context
                                   : main_window_context;
}

menu_arrangement& menu_arrangement::instance() {
    static menu_arrangement arrangement;
    return arrangement;
}

void menu_arrangement::load() {
    for (int index = 0; index < menu_count; ++index)
        top_nodes[index] = {menus[index].title};
    const service_file file(menu_file_name);
    // With no stored menu under the root, the default order is built.
    if (file.root().child())
        arranger(top_nodes).follow(file.root());
    else
        arranger(top_nodes).build_default();
}

bool menu_arrangement::save(const menu_contents& contents) {
    service_file file(menu_file_name);
    const xml_node root = file.replace_root("Menu");
    for (int index = 0; index < menu_count; ++index) {
        // An empty menu gets no element; its null node is not used, since the loop below has
        // nothing to do.
        const xml_node menu = contents[index].empty() ? xml_node() : root.add_child(menus[index].element);
        for (const placed_item& placed : contents[index]) {
            // The original caption and the position code are what place_stored later recognises
            // the item by; the alias carries the user's text.
            const xml_node stored = menu.add_child("node", placed.item.caption());
            stored.set_attribute("type", placed.item.position_code());
            stored.set_attribute("alias", placed.alias);
        }
    }
    const bool saved = file.save();
    load();
    return saved;
}

bool menu_arrangement::reset() {
    const bool removed = service_file(menu_file_name).remove();
    load();
    return removed;
}
