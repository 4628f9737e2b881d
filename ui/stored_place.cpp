/*
 * Restores and stores a dialog's corner through the same corner_row, so that both use one key and
 * format.
 */
#include "ui/stored_place.h"

#include "common/core/app_keys.h"
#include "common/ui/window_place.h"

void restore_place(HWND window, const wchar_t* key) {
    const setting_row<stored_corner> rows[] = {corner_row(key)};
    stored_corner corner;
    load_settings(app_section(), rows, corner);
    if (corner)
        put_window_at(window, *corner);
}

void store_place(HWND window, const wchar_t* key) {
    if (!IsIconic(window))
        save_setting(app_section(), corner_row(key), stored_corner(place_of(window)));
}
