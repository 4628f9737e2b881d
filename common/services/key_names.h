// Key texts, such as "Ctrl+Shift+Alt+Num Plus": the modifiers in that order, then the key's name. Case matters.
#pragma once

#include <windows.h>

#include <compare>
#include <optional>
#include <string>

// Empty for a key that has none.
std::wstring key_name(int virtual_key);
bool is_modifier_key(int virtual_key);

// Both go by the state of the keys when the message in hand was posted.
std::wstring held_modifiers();
// Empty for a modifier, and for a key without a name.
std::wstring key_text_of_press(int virtual_key);

struct key_combination {
    unsigned modifiers; // as RegisterHotKey takes them
    unsigned virtual_key;

    auto operator<=>(const key_combination&) const = default;
};

// Nothing when the text does not end in a key's name.
std::optional<key_combination> parse_key_text(std::wstring_view text);

struct caption_parts {
    std::wstring name;
    std::wstring key; // empty for none
};

// A caption is a name, then optionally a tab and a key text, in which blanks around the "+" do not count.
caption_parts split_caption(std::wstring_view caption);
