// The keys of the actions, kept in "vumo_action.xml". A set that the file does not name has the keys of its captions.
#pragma once

#include "contracts/action_set.h"

#include <string>

inline constexpr const wchar_t* action_file_name = L"vumo_action.xml";

struct action_binding {
    // Its name, then optionally a tab and its default key.
    std::wstring caption() const;

    std::wstring key; // empty for none
    int index;
    action_set* set; // static, like all sets
};

// Every action, with or without a key: those of the file first.
std::vector<action_binding> read_action_file();
// After false the file is as it was.
[[nodiscard]] bool write_action_file(const std::vector<action_binding>& actions);
[[nodiscard]] bool remove_action_file();
