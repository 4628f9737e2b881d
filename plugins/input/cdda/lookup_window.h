// The small modal window that shows the progress of a disc's lookup, and the window in which the user chooses
// among several discs that CDDB knows. UI thread; the lookup itself runs on a thread of the window. A cancel (the
// Escape key, or the program's close answering the windows over the main one) gives the server up at once; the
// lookup then goes on as when the server fails, and ends the window.
#pragma once

#include "common/ui/framed_dialog.h"
#include "plugins/input/cdda/disc_lookup.h"

#include <atomic>
#include <thread>

class cd_disc;
struct drive_slot;

// Fills the slot's cache from the disc, modally over `owner`.
void run_lookup_window(HWND owner, drive_slot& slot, const cd_disc& disc);

class album_choice : public framed_dialog {
public:
    explicit album_choice(const std::vector<std::wstring>& choices);
    // The index chosen; the first when the window is closed without a choice.
    int run_choice(HWND owner);

private:
    void on_create() override;
    void on_command(int id, int code) override;
    void on_cancel() override { close(IDOK); }

    const std::vector<std::wstring>& choices_;
    int chosen_ = 0;
};

class lookup_window : public framed_dialog, private lookup_view {
public:
    lookup_window(drive_slot& slot, const cd_disc& disc);
    ~lookup_window() override;

    LRESULT dialog_proc(UINT message, WPARAM wparam, LPARAM lparam) override;

private:
    void on_create() override;
    // The window ends when its thread is done, and not before.
    void on_cancel() override { given_up_ = true; }

    void show_site(const std::wstring& host) override;
    void show_step(const wchar_t* text) override;
    int choose(const std::vector<std::wstring>& choices) override;

    drive_slot& slot_;
    const cd_disc& disc_;
    std::atomic<bool> given_up_ = false;
    std::thread worker_;
};
