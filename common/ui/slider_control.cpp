#include "common/ui/slider_control.h"

LRESULT slider_control::window_proc(UINT message, WPARAM wparam, LPARAM lparam) {
    if (message != WM_GETDLGCODE)
        return thumb_control::window_proc(message, wparam, lparam);

    // Enter means nothing to a slider, and is left to the dialog's default button.
    return wparam == VK_RETURN ? DLGC_STATIC : dialog_code(lparam);
}

thumb_control::track slider_control::get_track() const {
    return {along(margins_.left, margins_.top), along(margins_.right, margins_.bottom),
            along(thumb_size_.cx, thumb_size_.cy)};
}

void slider_control::report(cause why) {
    post_position(why == cause::drag ? msg_slider_moving : msg_slider_moved);
}

void slider_control::post_position(UINT message) const {
    PostMessageW(GetParent(hwnd), message, GetDlgCtrlID(hwnd), get_pos());
}
