/*
 * Runs two dialogs over the main window, or with no owner when no main window is registered. The
 * password prompt is modal and hands its text back through `ask`, while the progress window opens
 * in its constructor and is then fed by its owner. Both store the archive's path before they open,
 * since `on_create` takes the title from it.
 */
#include "plugins/input/archive/archive_dialogs.h"

#include "common/core/core.h"
#include "common/core/paths.h"
#include "common/core/product.h"
#include "common/ui/progress_ctrl.h"
#include "contracts/main_window.h"
#include "plugins/input/archive/resource.h"

namespace {

HWND main_hwnd() {
    auto window = first_component<main_window>();
    return window ? window->get_hwnd() : nullptr;
}

} // namespace

password_dialog::password_dialog(std::wstring archive) : framed_dialog(IDD_PASSWORD), archive_(std::move(archive)) {}

std::optional<std::wstring> password_dialog::ask() {
    return run(main_hwnd()) == IDOK ? std::optional(password_) : std::nullopt;
}

void password_dialog::on_create() {
    set_title(std::wstring(file_name_of(archive_)));
}

void password_dialog::on_command(int id, int) {
    if (id != IDOK)
        return;
    password_ = text(IDC_PASSWORD);
    // An empty entry leaves the dialog open, so `close(IDOK)` is reached only with a password to
    // return.
    if (password_.empty())
        MessageBoxW(hwnd, L"비밀번호를 입력하세요", product_name, MB_OK);
    else
        close(IDOK);
}

listing_progress::listing_progress(std::wstring archive) : framed_dialog(IDD_PROGRESS), archive_(std::move(archive)) {
    open(main_hwnd());
}

void listing_progress::update(const std::wstring& member, int percent) {
    // No window, no controls to fill: a late update is dropped.
    if (!hwnd)
        return;
    set_text(IDC_MEMBER, member);
    progress(IDC_PROGRESS).set_pos(percent);
}

void listing_progress::on_create() {
    set_title(std::wstring(file_name_of(archive_)));
    attach_progress(IDC_PROGRESS);
}

void listing_progress::on_cancel() {
    stopped_ = true;
    close();
}
