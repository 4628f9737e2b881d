#include "ui/app_settings.h"

#include "common/core/text.h"
#include "common/ui/text_style.h"

#include <algorithm>

namespace {

constexpr int farthest_coordinate = 30000;

// The defaults of the keys read one by one. Those of a settings table (the main window's, the update check's) stand in
// its rows, and the tray's flag, stored as 0 or 1, is off when missing.
constexpr std::pair<const wchar_t*, const wchar_t*> fixed_defaults[] = {
    {app_keys::playlist, L"on,0,0,0,0"},
    {app_keys::options_place, L"0,0,0,0"},
    {app_keys::mini_player, L"off,main,none,0,0,0,0"},
    {app_keys::mini_volume, L"1000"},
    {app_keys::playlist_display, L"0"},
};

std::wstring default_of(const wchar_t* key) {
    if (equal_ignoring_case(key, app_keys::playlist_font))
        return default_font_face();
    if (equal_ignoring_case(key, app_keys::playlist_fontsize))
        return std::to_wstring(default_font_points());
    for (auto [name, value] : fixed_defaults)
        if (equal_ignoring_case(key, name))
            return value;
    return {};
}

} // namespace

std::wstring read_app_setting(const wchar_t* key) {
    return app_section().read(key, default_of(key));
}

bool rows_show_icons() {
    return read_app_setting(app_keys::playlist_display) == L"0";
}

setting_fields::setting_fields(std::wstring_view value) {
    for (std::wstring_view field : split(value, L','))
        fields_.emplace_back(field);
}

std::wstring_view setting_fields::text(size_t index) const {
    return index < fields_.size() ? fields_[index] : std::wstring_view();
}

bool setting_fields::is(size_t index, std::wstring_view word) const {
    return equal_ignoring_case(text(index), word);
}

int setting_fields::coordinate(size_t index) const {
    return std::clamp(parse_int(text(index)).value_or(0), -farthest_coordinate, farthest_coordinate);
}
