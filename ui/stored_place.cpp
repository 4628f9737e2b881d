#include "ui/stored_place.h"

#include "common/core/app_keys.h"
#include "common/ui/window_place.h"

namespace {

using stored_corner = std::optional<window_place>;
using corner_row = setting_row<stored_corner>;

corner_row corner_at(const wchar_t* key) {
    return corner_row::composed(
        key, L"", [](std::wstring_view text, stored_corner& corner) { corner = corner_in_text(text); },
        [](const stored_corner& corner) { return corner_text(corner.value_or(window_place{})); });
}

} // namespace

void restore_place(HWND window, const wchar_t* key) {
    const corner_row rows[] = {corner_at(key)};
    stored_corner corner;
    load_settings(app_section(), rows, corner);
    if (corner)
        put_window_at(window, *corner);
}

void store_place(HWND window, const wchar_t* key) {
    if (!IsIconic(window))
        save_setting(app_section(), corner_at(key), stored_corner(place_of(window)));
}
