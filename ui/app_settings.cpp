/*
 * Reads and writes shared settings through tables of rows, each row tying a key and its default to
 * a field or to a pair of functions. A load starts from a default-constructed value and lets the
 * rows fill it; a save hands over the same rows, so both directions share one list of keys. No
 * loaded value is kept here: rows_show_icons() and home_page() load their whole table at each
 * call. The home page has a row but no save.
 */
#include "ui/app_settings.h"

#include "common/core/settings_table.h"
#include "common/core/text.h"
#include "common/ui/text_style.h"
#include "common/ui/window_place.h"

namespace {

using place_row = setting_row<playlist_place>;
using look_row = setting_row<list_look>;

// "on" or "off", then the window's left, top, width and height. A size larger than the screens is not one that the
// window had: it takes its first size. A place off the screens comes back when the window is shown.
void read_playlist_place(std::wstring_view text, playlist_place& values) {
    const std::vector<std::wstring_view> fields = split(text, L',');
    values.shown = !fields.empty() && equal_ignoring_case(fields.front(), L"on");
    window_place place = place_in_fields(text, 1);
    // One side that is too large clears both: on a virtual screen of 1920 x 1080, a stored 2000 x
    // 500 becomes 0 x 0, while left and top stay as read.
    if (place.width > GetSystemMetrics(SM_CXVIRTUALSCREEN) || place.height > GetSystemMetrics(SM_CYVIRTUALSCREEN))
        place.width = place.height = 0;
    values.frame = frame_of(place);
}

std::wstring playlist_place_text(const playlist_place& values) {
    return format_wide(L"%s,%s", values.shown ? L"on" : L"off", place_fields_text(place_of(values.frame)).c_str());
}

constexpr place_row place_rows[] = {
    place_row::composed(L"playlist", L"on,0,0,0,0", read_playlist_place, playlist_place_text),
};

void read_row_mode(std::wstring_view text, list_look& values) {
    values.icons = text == L"0";
}

std::wstring row_mode_text(const list_look& values) {
    return values.icons ? L"0" : L"1";
}

std::wstring default_face() {
    return default_font_face();
}

std::wstring default_points() {
    return std::to_wstring(default_font_points());
}

// The table is constexpr, so the two font defaults are given as functions; a string built at run
// time could not stand in it.
constexpr look_row look_rows[] = {
    look_row::composed(L"playlist_display", L"0", read_row_mode, row_mode_text),
    look_row::at<&list_look::font_face>(L"playlist_font", default_face),
    look_row::at<&list_look::font_points>(L"playlist_fontsize", default_points),
};

struct links {
    std::wstring home_page;
};

constexpr setting_row<links> link_rows[] = {setting_row<links>::at<&links::home_page>(L"home_page")};

// Taking the array by reference lets the compiler deduce both the value type and the row count
// from the table. Values needs a default constructor.
template <class Values, std::size_t count>
Values loaded(const setting_row<Values> (&rows)[count]) {
    Values values;
    load_settings(app_section(), rows, values);
    return values;
}

} // namespace

playlist_place playlist_place::load() {
    return loaded(place_rows);
}

void playlist_place::save() const {
    save_settings(app_section(), place_rows, *this);
}

list_look list_look::load() {
    return loaded(look_rows);
}

void list_look::save() const {
    save_settings(app_section(), look_rows, *this);
}

bool rows_show_icons() {
    return list_look::load().icons;
}

std::wstring home_page() {
    return loaded(link_rows).home_page;
}
