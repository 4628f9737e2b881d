/*
 * Runs a worker thread that decodes each file into a silence detector of its own and turns the
 * ends found into tracks, while the modal dialog shows two progress bars. The worker never touches
 * the controls: it posts messages, and the dialog procedure applies them on the UI thread. Two
 * atomics link the threads, one telling the worker to go on and one holding the window to post to.
 * The track list belongs to the worker until it has been joined.
 */
#include "track/silence_split_dialog.h"

#include "common/core/paths.h"
#include "common/ui/progress_ctrl.h"
#include "track/messages.h"
#include "track/resource.h"
#include "track/track_preview_player.h"

#include <chrono>
#include <memory>

namespace {

constexpr auto poll_interval = std::chrono::milliseconds(20);

} // namespace

silence_split_dialog::silence_split_dialog(std::vector<std::wstring> files, const silence_settings& settings)
    : framed_dialog(IDD_SILENCE_PROGRESS), files_(std::move(files)), settings_(settings) {}

// A thread that is still joinable when destroyed would end the program, so it is joined here as
// well.
silence_split_dialog::~silence_split_dialog() {
    going_on_ = false;
    if (worker_.joinable())
        worker_.join();
}

// Joins before returning, so that the caller can read the tracks without a lock.
int silence_split_dialog::run_split(HWND owner) {
    const int result = run(owner);
    going_on_ = false;
    if (worker_.joinable())
        worker_.join();
    return result;
}

void silence_split_dialog::on_create() {
    attach_progress(IDC_SILENCE_FILE);
    attach_progress(IDC_SILENCE_ALL);
    // Set before the thread starts, so that its first messages have a window to go to.
    window_ = hwnd;
    worker_ = std::thread([this] { work(); });
}

void silence_split_dialog::on_command(int id, int) {
    if (id == IDC_SILENCE_CANCEL)
        on_cancel();
}

void silence_split_dialog::on_cancel() {
    going_on_ = false;
    close(2);
}

LRESULT silence_split_dialog::dialog_proc(UINT message, WPARAM wparam, LPARAM lparam) {
    switch (message) {
    case msg_silence_progress:
        progress(int(wparam)).set_pos(int(lparam));
        return TRUE;
    case msg_silence_caption: {
        // Takes over the string that the worker released when it posted the message.
        std::unique_ptr<std::wstring> caption(reinterpret_cast<std::wstring*>(lparam));
        set_title(*caption);
        return TRUE;
    }
    case msg_silence_done:
        // The worker also posts this after a cancel; the check keeps the result at 2.
        if (going_on_)
            close(1);
        return TRUE;
    case WM_DESTROY:
        going_on_ = false;
        window_ = nullptr;
        break;
    }
    return framed_dialog::dialog_proc(message, wparam, lparam);
}

void silence_split_dialog::post_progress(int bar, int percent) {
    // Reads the atomic once, as the UI thread may clear it between a test and a second read.
    if (HWND window = window_)
        PostMessageW(window, msg_silence_progress, WPARAM(bar), LPARAM(percent));
}

void silence_split_dialog::work() {
    const auto count = int(files_.size());
    for (int index = 0; index < count && going_on_; ++index) {
        const std::wstring& file = files_[std::size_t(index)];
        if (HWND window = window_) {
            auto caption = std::make_unique<std::wstring>(file_name_of(file));
            // The dialog owns the string only once the message is queued; otherwise it is freed
            // here.
            if (PostMessageW(window, msg_silence_caption, 0, LPARAM(caption.get())))
                caption.release();
        }
        // Declared before the player that writes into it, and so destroyed after it.
        silence_detector detector(settings_);
        track_preview_player player;
        player.start(list_info{.path = file}, detector, nullptr);
        post_progress(IDC_SILENCE_FILE, 0);
        for (int shown = -1; player.is_running() && going_on_;) {
            // Decoding runs on; the bars follow it when the input knows its length.
            if (const int whole = int(player.duration()); whole > 0) {
                // The length is cut to whole seconds, so the position can pass it: 9.9 s of 9
                // gives 110, held at 100.
                const int percent = std::min(int(player.position() / whole * 100), 100);
                if (percent != shown) {
                    post_progress(IDC_SILENCE_FILE, shown = percent);
                    // Each file has an equal share whatever its length: halfway through the second
                    // of three gives 33 + 16 = 49.
                    post_progress(IDC_SILENCE_ALL, index * 100 / count + percent / count);
                }
            }
            std::this_thread::sleep_for(poll_interval);
        }
        post_progress(IDC_SILENCE_FILE, 100);
        // Decoding has to be over before the detector's results are read.
        player.stop();
        // A file that was cancelled half way adds no tracks.
        if (!going_on_)
            break;
        double previous = 0;
        for (double end : detector.track_ends()) {
            // Ends become lengths: 180 and 420 give tracks of 180 and 240 seconds.
            tracks_.push_back({.length = std::max(end - previous, 0.0), .path = file});
            previous = end;
        }
    }
    if (HWND window = window_)
        PostMessageW(window, msg_silence_done, 0, 0);
}
