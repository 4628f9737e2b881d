#include "plugins/input/archive/ui_thread.h"

#include "common/core/handles.h"
#include "common/ui/subclass.h"
#include "plugins/input/archive/messages.h"

#include <condition_variable>
#include <deque>
#include <memory>
#include <mutex>

namespace {

struct job {
    std::function<void()> work;
    bool done = false;
};

std::mutex lock; // guards the jobs and the window's handle
std::condition_variable changed;
std::deque<std::shared_ptr<job>> jobs;
unique_window window;

void run_oldest_job() {
    std::unique_lock guard(lock);
    if (jobs.empty())
        return;
    std::shared_ptr<job> oldest = std::move(jobs.front());
    jobs.pop_front();
    guard.unlock();
    oldest->work();
    guard.lock();
    oldest->done = true;
    changed.notify_all();
}

class job_runner : public subclass {
    void on_subclass() override {}
    LRESULT window_proc(UINT message, WPARAM wparam, LPARAM lparam) override {
        if (message != msg_run_job)
            return pass_on(message, wparam, lparam);
        run_oldest_job();
        return 0;
    }
} runner;

} // namespace

void ui_thread::start() {
    std::lock_guard guard(lock);
    window.reset(CreateWindowW(L"Static", L"", 0, 0, 0, 0, 0, HWND_MESSAGE, nullptr, nullptr, nullptr));
    runner.init(window.get());
}

void ui_thread::stop() {
    std::lock_guard guard(lock);
    window.reset();
    jobs.clear();
    changed.notify_all();
}

bool ui_thread::is_current() {
    std::lock_guard guard(lock);
    return window && GetWindowThreadProcessId(window.get(), nullptr) == GetCurrentThreadId();
}

bool ui_thread::run(std::function<void()> work) {
    if (is_current()) {
        work();
        return true;
    }
    std::unique_lock guard(lock);
    if (!window || !PostMessageW(window.get(), msg_run_job, 0, 0))
        return false;
    std::shared_ptr<job> mine = jobs.emplace_back(std::make_shared<job>(job{std::move(work)}));
    changed.wait(guard, [&] { return mine->done || !window; });
    return mine->done;
}
