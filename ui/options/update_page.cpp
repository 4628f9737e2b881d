/*
 * Shows the start-up check as a box that is stored on apply, and runs a check on request during
 * which the page may be destroyed.
 */
#include "ui/options/update_page.h"

#include "ui/options/resource.h"
#include "ui/options/update_prompt.h"

update_page::update_page() : options_page(IDD_UPDATE_PAGE, L"Update") {}

void update_page::on_create() {
    set_checked(IDC_CHECK_AT_START, checks_version_at_start());
}

void update_page::on_command(int id, int) {
    if (id != IDC_CHECK_NOW || checking_)
        return;
    checking_ = true;
    enable(IDC_CHECK_NOW, false);
    set_text(IDC_CHECK_STATUS, L"버전을 확인하는 중입니다...");
    // The handle is copied to a local so that it can still be tested when the page is gone and its
    // members can't be read.
    const HWND page = hwnd;
    check_version_now(owner_window(), [&] {
        if (IsWindow(page))
            set_text(IDC_CHECK_STATUS, L"");
    });
    // The options may have closed meanwhile.
    if (!IsWindow(page))
        return;
    checking_ = false;
    enable(IDC_CHECK_NOW, true);
}

void update_page::on_apply() {
    set_checks_version_at_start(checked(IDC_CHECK_AT_START));
}

// A reset is stored at once, without waiting for an apply.
void update_page::on_reset() {
    set_checked(IDC_CHECK_AT_START, true);
    on_apply();
}
