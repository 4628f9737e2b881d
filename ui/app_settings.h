// The section "app" of the settings file, which all windows of this library share.
#pragma once

#include "common/core/app_keys.h"

#include <string>
#include <vector>

// A missing or empty value reads as the key's built-in default, and as the empty text when the key has none.
std::wstring read_app_setting(const wchar_t* key);

// Whether the playlists show icons before their rows rather than the rows' numbers: the text "0" alone asks for icons,
// and the Display page writes 0 or 1.
bool rows_show_icons();

// A value such as "on,10,20,347,200". Fields that are missing, or no numbers, read as empty and as 0.
class setting_fields {
public:
    explicit setting_fields(std::wstring_view value);

    std::wstring_view text(size_t index) const;
    // In any letter case.
    bool is(size_t index, std::wstring_view word) const;
    // Limited to what a window's place or size can be.
    int coordinate(size_t index) const;

private:
    std::vector<std::wstring> fields_;
};
