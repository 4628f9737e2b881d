/*
 * Centres the dialog on its owner and publishes it through the caller's pointer while it is up, so
 * both references must outlive the dialog.
 */
#include "library/windows/fetch_progress_dialog.h"

#include <windows.h>

#include "common/ui/window.h"
#include "library/windows/resource.h"

fetch_progress_dialog::fetch_progress_dialog(fetch_progress_dialog*& shown, const bool& fetching)
    : framed_dialog(IDD_FETCH_PROGRESS), shown_(shown), fetching_(fetching) {}

void fetch_progress_dialog::end() {
    close(IDOK);
}

void fetch_progress_dialog::on_create() {
    const RECT owner = screen_rect_of(GetWindow(hwnd, GW_OWNER)), own = screen_rect_of(hwnd);
    // An owner 800 wide at 100 and a dialog 300 wide give a left edge of 100 + 250 = 350.
    SetWindowPos(hwnd, nullptr, owner.left + (width_of(owner) - width_of(own)) / 2,
                 owner.top + (height_of(owner) - height_of(own)) / 2, 0, 0, SWP_NOSIZE | SWP_NOZORDER);
    shown_ = this;
    // A fetch that has ended before the dialog came up.
    if (!fetching_)
        close(IDOK);
}

void fetch_progress_dialog::on_destroy() {
    shown_ = nullptr;
}
