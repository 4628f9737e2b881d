// Cuts the audio files of the track list at their silences, one decoding thread after the other, while a modal dialog
// shows the progress and can cancel. UI thread; the worker posts its progress to the dialog.
#pragma once

#include "common/ui/framed_dialog.h"
#include "track/silence_detector.h"

#include <atomic>
#include <string>
#include <thread>
#include <vector>

class silence_split_dialog final : public framed_dialog {
public:
    silence_split_dialog(std::vector<std::wstring> files, const silence_settings& settings);
    ~silence_split_dialog() override;

    // 1 when it ran to the end, 2 when cancelled.
    int run_split(HWND owner);
    // One track for each piece of each file, its path the file's.
    const std::vector<list_info>& tracks() const { return tracks_; }

private:
    void on_create() override;
    void on_command(int id, int code) override;
    void on_cancel() override;
    LRESULT dialog_proc(UINT message, WPARAM wparam, LPARAM lparam) override;

    void work();
    void post_progress(int bar, int percent);

    const std::vector<std::wstring> files_;
    const silence_settings settings_;
    std::vector<list_info> tracks_;
    std::atomic<bool> going_on_ = true;
    std::atomic<HWND> window_ = nullptr;
    std::thread worker_;
};
