// Work for the window thread of a test, run from a message of its own, as a key press, a hotkey's action or the closing
// of an owner window arrives while that thread lets messages through in the middle of a command.
#pragma once

#include "tests/kit/wait.h"

#include <windows.h>

#include <atomic>
#include <functional>
#include <memory>
#include <stdexcept>
#include <utility>

namespace kit {

class posted_work {
public:
    posted_work()
        : helper_(CreateWindowExW(0, L"STATIC", L"", 0, 0, 0, 0, 0, HWND_MESSAGE, nullptr, nullptr, nullptr)) {
        SetWindowLongPtrW(helper_, GWLP_USERDATA, LONG_PTR(this));
        SetWindowLongPtrW(helper_, GWLP_WNDPROC, LONG_PTR(&procedure));
    }
    ~posted_work() { DestroyWindow(helper_); }
    posted_work(const posted_work&) = delete;
    posted_work& operator=(const posted_work&) = delete;

    // Runs when the thread next dispatches its messages.
    void post(std::function<void()> work) const {
        auto posted = std::make_unique<std::function<void()>>(std::move(work));
        if (PostMessageW(helper_, WM_APP, 0, LPARAM(posted.get())))
            posted.release();
    }

    // From another thread; returns once the work has returned.
    void run(std::function<void()> work) const {
        auto done = std::make_shared<std::atomic<bool>>(false);
        post([work = std::move(work), done] {
            work();
            *done = true;
        });
        if (!wait_until([&] { return done->load(); }))
            throw std::runtime_error("the window's thread is held up");
    }

    // On the window's thread: runs the work once, the first time that the condition holds when a timer of the thread
    // comes due. Timers come after input, so that the user's keys still reach the windows meanwhile.
    void run_when(std::function<bool()> condition, std::function<void()> work) {
        condition_ = std::move(condition);
        work_ = std::move(work);
        SetTimer(helper_, 1, 5, nullptr);
    }

private:
    static LRESULT CALLBACK procedure(HWND window, UINT message, WPARAM wparam, LPARAM lparam) {
        if (message == WM_TIMER) {
            auto& self = *reinterpret_cast<posted_work*>(GetWindowLongPtrW(window, GWLP_USERDATA));
            if (self.condition_ && self.condition_()) {
                KillTimer(window, 1);
                self.condition_ = nullptr;
                std::exchange(self.work_, nullptr)();
            }
            return 0;
        }
        if (message != WM_APP)
            return DefWindowProcW(window, message, wparam, lparam);
        std::unique_ptr<std::function<void()>> work(reinterpret_cast<std::function<void()>*>(lparam));
        (*work)();
        return 0;
    }

    HWND helper_;
    std::function<bool()> condition_;
    std::function<void()> work_;
};

} // namespace kit
