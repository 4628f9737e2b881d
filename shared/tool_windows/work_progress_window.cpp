/*
 * Runs the work on a worker thread and carries its reports to the window as posted messages, so
 * that controls are touched on the UI thread alone. The normal end is msg_work_done, which joins
 * the worker and closes the window. If the window goes first, on_destroy cancels the work and
 * waits for it.
 */
#include "shared/tool_windows/work_progress_window.h"

#include "shared/tool_windows/messages.h"

#include "common/ui/progress_ctrl.h"

#include <memory>

work_progress_window::work_progress_window(layout controls, std::function<bool()> work, std::function<void()> cancel)
    : framed_dialog(controls.template_id), controls_(controls), work_(std::move(work)), cancel_(std::move(cancel)) {}

work_progress_window::~work_progress_window() {
    join();
}

void work_progress_window::show_name(const std::wstring& name) {
    auto text = std::make_unique<std::wstring>(name);
    // Once posted, the string belongs to the message and dialog_proc frees it; if posting fails,
    // `text` still does.
    if (HWND window = window_; window && PostMessageW(window, msg_work_name, 0, LPARAM(text.get())))
        text.release();
}

void work_progress_window::show_percent(int part, int total) {
    if (HWND window = window_)
        PostMessageW(window, msg_work_percent, WPARAM(part), LPARAM(total));
}

void work_progress_window::on_create() {
    for (int id : {controls_.part_bar, controls_.total_bar})
        attach_progress(id).set_pos(0);
    // Set before the thread starts: work that ended at once would otherwise find no window to
    // tell, and the dialog would stay open.
    window_ = hwnd;
    worker_ = std::thread([this] {
        completed_ = work_();
        if (HWND window = window_)
            PostMessageW(window, msg_work_done, 0, 0);
    });
}

LRESULT work_progress_window::dialog_proc(UINT message, WPARAM wparam, LPARAM lparam) {
    switch (message) {
    case msg_work_name: {
        std::unique_ptr<std::wstring> text(reinterpret_cast<std::wstring*>(lparam));
        set_title(*text);
        return TRUE;
    }
    case msg_work_percent:
        progress(controls_.part_bar).set_pos(int(wparam));
        progress(controls_.total_bar).set_pos(int(lparam));
        return TRUE;
    case msg_work_done:
        // Joined before closing, so that on_destroy finds no running worker and does not cancel
        // finished work.
        join();
        close(1);
        return TRUE;
    default:
        return framed_dialog::dialog_proc(message, wparam, lparam);
    }
}

void work_progress_window::on_command(int id, int) {
    if (id == controls_.cancel_button)
        on_cancel();
}

void work_progress_window::on_cancel() {
    // The window stays until the work returns. on_destroy may call cancel_ again, so it must bear
    // being called twice.
    cancel_();
    enable(controls_.cancel_button, false);
}

// The window may go before the work has ended, with its owner or before a cancel was noticed: the work is then
// cancelled, and reports to nobody.
void work_progress_window::on_destroy() {
    // Cleared first, so that the worker stops posting while join blocks this thread.
    window_ = nullptr;
    if (worker_.joinable())
        cancel_();
    join();
}

void work_progress_window::join() {
    if (worker_.joinable())
        worker_.join();
}
