// The twelve menus as the user has arranged them, kept in "vumo_menu.xml". Loading merges the file with the groups that
// are there: the items of a library that is gone vanish, and new ones come at the end of their menu. UI thread only.
#pragma once

#include "common/services/menu_node.h"

#include <array>

inline constexpr int menu_count = 12;
inline constexpr const wchar_t* menu_file_name = L"vumo_menu.xml";

int menu_index_of(int position_code);
int window_context_of(int position_code);

class menu_arrangement {
public:
    using menu_contents = std::array<std::vector<placed_item>, menu_count>;

    static menu_arrangement& instance();

    void load();
    // Both load afterwards. After false the file is as it was.
    [[nodiscard]] bool save(const menu_contents& menus);
    [[nodiscard]] bool reset();
    void clear() { top_nodes = {}; }

    std::array<menu_node, menu_count> top_nodes; // named with the menus' titles
};
