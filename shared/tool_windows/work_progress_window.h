// A modal window with two progress bars and a cancel button, while a piece of work runs on a thread of its own. The
// work reports through `show_name` and `show_percent` from its thread; the window closes when the work has returned.
// Cancel only asks the work to stop.
#pragma once

#include "common/ui/framed_dialog.h"

#include <atomic>
#include <functional>
#include <string>
#include <thread>

class work_progress_window : public framed_dialog {
public:
    struct layout {
        unsigned template_id;
        int part_bar;
        int total_bar;
        int cancel_button;
    };

    // `work` answers false when it was cancelled.
    work_progress_window(layout controls, std::function<bool()> work, std::function<void()> cancel);
    ~work_progress_window() override;

    // Any thread. The name becomes the window's title.
    void show_name(const std::wstring& name);
    void show_percent(int part, int total);
    // After `run`: whether the work went to its end.
    bool completed() const { return completed_; }

private:
    void on_create() override;
    void on_command(int id, int code) override;
    void on_cancel() override;
    void on_destroy() override;
    LRESULT dialog_proc(UINT message, WPARAM wparam, LPARAM lparam) override;
    void join();

    layout controls_;
    std::function<bool()> work_;
    std::function<void()> cancel_;
    std::atomic<HWND> window_ = nullptr;
    std::atomic<bool> completed_ = false;
    std::thread worker_;
};
