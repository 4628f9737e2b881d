/*
 * Translates between virtual key codes, key texts and the captions that carry them. One direction
 * builds a text from a press and the modifiers held; the other takes a text apart into the numbers
 * that RegisterHotKey wants. Both rest on key_name and its table, so a changed name alters what is
 * shown and also which stored texts are understood.
 */
#include "common/services/key_names.h"

#include "common/core/text.h"

namespace {

// Stored files hold these names, spelling mistakes included. The first name of a code is the one that is shown.
// clang-format off
constexpr std::pair<int, std::wstring_view> named_keys[] = {
    {0x01, L"Left Button"}, {0x02, L"Right Button"}, {0x03, L"Cancel"}, {0x04, L"Middle Button"}, {0x05, L"XButton1"},
    {0x06, L"XButton2"}, {0x08, L"Backspace"}, {0x09, L"Tab"}, {0x0C, L"Clear"}, {0x0D, L"Enter"}, {0x10, L"Shift"},
    {0x11, L"Control"}, {0x12, L"Alt"}, {0x13, L"Pause"}, {0x14, L"Caps Lock"}, {0x15, L"Hangeul"}, {0x17, L"Junja"},
    {0x18, L"Final"}, {0x19, L"Hanja"}, {0x19, L"Kanji"}, {0x1B, L"Esc"}, {0x1C, L"Convert"}, {0x1D, L"Non Convert"},
    {0x1E, L"Accept"}, {0x1F, L"Mode Change"}, {0x20, L"Space"}, {0x21, L"Page Up"}, {0x22, L"Page Down"},
    {0x23, L"End"}, {0x24, L"Home"}, {0x25, L"Left"}, {0x26, L"Up"}, {0x27, L"Right"}, {0x28, L"Down"},
    {0x29, L"Select"}, {0x2A, L"Print"}, {0x2B, L"Execute"}, {0x2C, L"Snap Shot"}, {0x2D, L"Insert"}, {0x2E, L"Delete"},
    {0x2F, L"Help"}, {0x5B, L"Left Windows"}, {0x5C, L"Right Windows"}, {0x5D, L"Application"}, {0x5F, L"Sleep"},
    {0x6A, L"Num *"}, {0x6B, L"Num Plus"}, {0x6C, L"Num Separator"}, {0x6D, L"Num -"}, {0x6E, L"Num Del"},
    {0x6F, L"Num /"}, {0x90, L"Num Lock"}, {0x91, L"Scroll Lock"}, {0x92, L"Num ="}, {0x92, L"Dictionary"},
    {0x93, L"Unregister Word"}, {0x94, L"Register Word"}, {0x95, L"Left OYAYUBI"}, {0x96, L"Right OYAYUBI"},
    {0xA0, L"Left Shift"}, {0xA1, L"Right Shift"}, {0xA2, L"Left Control"}, {0xA3, L"Right Control"},
    {0xA4, L"Left Alt"}, {0xA5, L"Right Alt"}, {0xA6, L"Browser Back"}, {0xA7, L"Browser Forward"},
    {0xA8, L"Browser Refresh"}, {0xA9, L"Browser Stop"}, {0xAA, L"Browser Search"}, {0xAB, L"Browser Favorates"},
    {0xAC, L"Browser Home"}, {0xAD, L"Volume Mute"}, {0xAE, L"Volume Down"}, {0xAF, L"Volume Up"},
    {0xB0, L"Next Track"}, {0xB1, L"Previous Track"}, {0xB2, L"Stop"}, {0xB3, L"Play/Pause"}, {0xB4, L"Launch Main"},
    {0xB5, L"Launch Media Select"}, {0xB6, L"Launch Application 1"}, {0xB7, L"Launch Application 2"}, {0xBA, L";"},
    {0xBB, L"="}, {0xBC, L","}, {0xBD, L"-"}, {0xBE, L"."}, {0xBF, L"/"}, {0xC0, L"`"}, {0xDB, L"["}, {0xDC, L"\\"},
    {0xDD, L"]"}, {0xDE, L"'"}, {0xE1, L"Ax"}, {0xE2, L"Oem 102"}, {0xE3, L"ICO Help"}, {0xE4, L"ICO 00"},
    {0xE5, L"Process Key"}, {0xE6, L"ICO Clear"}, {0xE7, L"Packet"}, {0xE9, L"Reset"}, {0xEA, L"Jump"}, {0xEB, L"PA1"},
    {0xEC, L"PA2"}, {0xED, L"PA3"}, {0xEE, L"Ws Ctrl"}, {0xEF, L"Cusel"}, {0xF0, L"Oem Attn"}, {0xF1, L"Finish"},
    {0xF2, L"Copy"}, {0xF3, L"Auto"}, {0xF4, L"Enlw"}, {0xF5, L"Back Tab"}, {0xF6, L"Attn"}, {0xF7, L"Crsel"},
    {0xF8, L"Exsel"}, {0xF9, L"Ereof"}, {0xFA, L"Play"}, {0xFB, L"Zoom"}, {0xFC, L"No Name"}, {0xFD, L"Pa1"},
    {0xFE, L"Oem Clear"},
};
// clang-format on

constexpr int last_virtual_key = 0xFE;

// GetKeyState sets the high bit of its 16-bit result for a key that is down, which makes the value
// negative.
bool is_down(int virtual_key) {
    return GetKeyState(virtual_key) < 0;
}

// Of two names that differ only in case, the later one counts.
std::optional<int> virtual_key_named(std::wstring_view name) {
    // The search runs downwards so that the later code wins: "PA1" gives 0xFD, not 0xEB. Codes
    // without a name yield an empty text, which an empty name would match, hence the test for it.
    for (int key = last_virtual_key; key > 0 && !name.empty(); --key)
        if (equal_ignoring_case(key_name(key), name))
            return key;
    // Reaches the further names of a code, which key_name does not return: "Kanji" gives 0x19 and
    // "Dictionary" 0x92.
    for (auto [key, second_name] : named_keys)
        if (equal_ignoring_case(second_name, name))
            return key;
    return std::nullopt;
}

} // namespace

std::wstring key_name(int virtual_key) {
    // The codes of digits and capital letters equal their characters, so 0x41 is "A".
    if ((virtual_key >= '0' && virtual_key <= '9') || (virtual_key >= 'A' && virtual_key <= 'Z'))
        return {wchar_t(virtual_key)};
    if (virtual_key >= VK_NUMPAD0 && virtual_key <= VK_NUMPAD9)
        return format_wide(L"Num %d", virtual_key - VK_NUMPAD0);
    // For example, 0x74 is 0x74 - 0x70 + 1, so "F5".
    if (virtual_key >= VK_F1 && virtual_key <= VK_F24)
        return format_wide(L"F%d", virtual_key - VK_F1 + 1);
    for (auto [key, name] : named_keys)
        if (key == virtual_key)
            return std::wstring(name);
    return {};
}

// Only the codes that do not tell left from right count; 0xA0, "Left Shift", is not a modifier
// here.
bool is_modifier_key(int virtual_key) {
    return virtual_key == VK_CONTROL || virtual_key == VK_SHIFT || virtual_key == VK_MENU;
}

std::wstring held_modifiers() {
    // The order is part of the format: bindings are compared as whole texts, so "Shift+Ctrl+A"
    // would not match a press.
    return std::wstring(is_down(VK_CONTROL) ? L"Ctrl+" : L"") + (is_down(VK_SHIFT) ? L"Shift+" : L"") +
           (is_down(VK_MENU) ? L"Alt+" : L"");
}

std::wstring key_text_of_press(int virtual_key) {
    const std::wstring name = key_name(virtual_key);
    return name.empty() || is_modifier_key(virtual_key) ? L"" : held_modifiers() + name;
}

std::optional<key_combination> parse_key_text(std::wstring_view text) {
    // The plus sign separates the pieces, so no name in the table may contain one; that key is
    // "Num Plus". "Ctrl+Alt+F5" gives three pieces, of which the last must name a key, and ends as
    // MOD_CONTROL | MOD_ALT with 0x74.
    std::vector<std::wstring_view> pieces = split(text, L'+');
    std::optional<int> key = pieces.empty() ? std::nullopt : virtual_key_named(pieces.back());
    if (!key)
        return std::nullopt;
    pieces.pop_back();
    unsigned modifiers = 0;
    for (std::wstring_view piece : pieces)
        modifiers |= piece == L"Ctrl" ? MOD_CONTROL : piece == L"Shift" ? MOD_SHIFT : MOD_ALT;
    return key_combination{modifiers, unsigned(*key)};
}

// Without a tab the whole caption is the name, blanks included, and the key stays empty.
caption_parts split_caption(std::wstring_view caption) {
    const std::size_t tab = caption.find(L'\t');
    if (tab == caption.npos)
        return {std::wstring(caption)};
    std::vector<std::wstring> pieces;
    // "Open", a tab and "Ctrl + O" give the name "Open" and the key "Ctrl+O". The blanks must go,
    // because key texts are later compared exactly.
    for (std::wstring_view piece : split(caption.substr(tab + 1), L'+'))
        pieces.emplace_back(trimmed(piece));
    return {std::wstring(trimmed(caption.substr(0, tab))), join(pieces, L"+")};
}
