/*
 * Runs the disc lookup on a worker thread while the modal window keeps handling messages. The
 * worker reports through show_site, show_step and choose, and its posted msg_lookup_done is what
 * closes the window; the destructor then joins it.
 */
#include "plugins/input/cdda/lookup_window.h"

#include "common/core/stop_signal.h"
#include "plugins/input/cdda/messages.h"
#include "plugins/input/cdda/resource.h"

void run_lookup_window(HWND owner, drive_slot& slot, const cd_disc& disc) {
    lookup_window window(slot, disc);
    window.run(owner);
}

album_choice::album_choice(const std::vector<std::wstring>& choices)
    : framed_dialog(IDD_ALBUM_CHOICE), choices_(choices) {}

int album_choice::run_choice(HWND owner) {
    run(owner);
    return chosen_;
}

void album_choice::on_create() {
    set_choices(IDC_ALBUMS, choices_, 0);
}

void album_choice::on_command(int id, int code) {
    // A negative selection, meaning none, becomes the first album.
    if (id == IDC_ALBUMS && code == CBN_SELCHANGE)
        chosen_ = std::max(selection(IDC_ALBUMS), 0);
    else if (id == IDOK)
        close(IDOK);
}

lookup_window::lookup_window(drive_slot& slot, const cd_disc& disc)
    : framed_dialog(IDD_LOOKUP), slot_(slot), disc_(disc) {
    snaps_to_windows = true;
}

lookup_window::~lookup_window() {
    // The worker uses this window, the slot and the disc by reference, so it must end before they
    // go.
    if (worker_.joinable())
        worker_.join();
}

void lookup_window::on_create() {
    worker_ = std::thread([this] {
        // The program may close over this window, or the user give it up; its requests then end at once.
        const stop_signal::thread_scope until_given_up([this] { return given_up_.load(); });
        look_up_disc(slot_, disc_, *this);
        PostMessageW(hwnd, msg_lookup_done, 0, 0);
    });
}

LRESULT lookup_window::dialog_proc(UINT message, WPARAM wparam, LPARAM lparam) {
    if (message == msg_lookup_done) {
        close(IDOK);
        return TRUE;
    }
    if (message == msg_choose_album) {
        // The pointer stays valid because the worker is blocked in SendMessageW until this
        // returns.
        album_choice window(*reinterpret_cast<const std::vector<std::wstring>*>(lparam));
        return answer(window.run_choice(hwnd));
    }
    return framed_dialog::dialog_proc(message, wparam, lparam);
}

void lookup_window::show_site(const std::wstring& host) {
    SetDlgItemTextW(hwnd, IDC_LOOKUP_SITE, host.c_str());
}

void lookup_window::show_step(const wchar_t* text) {
    SetDlgItemTextW(hwnd, IDC_LOOKUP_STEP, text);
}

int lookup_window::choose(const std::vector<std::wstring>& choices) {
    // Once given up, the first album is taken without asking. Otherwise the worker waits here
    // while the choice runs on the window's thread.
    if (given_up_)
        return 0;
    return int(SendMessageW(hwnd, msg_choose_album, 0, reinterpret_cast<LPARAM>(&choices)));
}
