// The user's global hotkeys, kept in "vumo_hotkey.xml", which knows a menu item by its position and caption.
#pragma once

#include "common/services/menu_node.h"

inline constexpr const wchar_t* hotkey_file_name = L"vumo_hotkey.xml";

struct hotkey_entry {
    menu_item_ref item;
    std::wstring key;
};

struct hotkey_settings {
    bool enable = false;
    std::vector<hotkey_entry> entries;
};

// Leaves out the entries whose item is gone.
hotkey_settings read_hotkey_file();
// Leaves out the entries without a key. After false the file is as it was.
[[nodiscard]] bool write_hotkey_file(const hotkey_settings& settings);
