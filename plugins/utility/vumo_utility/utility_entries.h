// The user's entries of the playlist's "유틸리티" submenu: a name and a target, which is a title format that makes a
// web address or a program with its parameters. Kept in the settings as "name%d" and "path%d". UI thread.
#pragma once

#include <string>
#include <vector>

struct utility_entry {
    std::wstring name;
    std::wstring target;
    bool operator==(const utility_entry&) const = default;
};

// The list that the menu shows.
std::vector<utility_entry>& utility_entries();

const std::vector<utility_entry>& builtin_entries();

// The numbers from 0 to 499 that hold both a name and a target, or the built-in searches when none does.
std::vector<utility_entry> load_entries();
// Numbers beyond the list are emptied, up to 499.
void store_entries(const std::vector<utility_entry>& entries);
