#include "ui/stored_place.h"

#include "common/core/text.h"
#include "common/ui/window.h"
#include "ui/app_settings.h"
#include "ui/main_window/work_area.h"

void restore_place(HWND window, const wchar_t* key) {
    const setting_fields stored(read_app_setting(key));
    if (!parse_int(stored.text(0)) || !parse_int(stored.text(1)))
        return;
    move_window_to(window, {stored.coordinate(0), stored.coordinate(1)});
    keep_on_work_area(window);
}

void store_place(HWND window, const wchar_t* key) {
    if (const RECT place = screen_rect_of(window); !IsIconic(window))
        app_section().write(key, format_wide(L"%d,%d", place.left, place.top));
}
