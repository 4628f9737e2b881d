#include "plugins/output/asio/asio_worker.h"

#include "plugins/output/asio/asio_settings.h"

#include <objbase.h>

namespace {

constexpr DWORD start_timeout_ms = 15'000;
constexpr DWORD quit_timeout_ms = 5000;

// The named mutex does not keep this process's workers apart: a thread may acquire it twice, and the end of a session
// releases it while that session's worker still runs.
const unique_handle worker_slot(CreateSemaphoreW(nullptr, 1, 1, nullptr));

// Drivers make hidden windows on the thread that loads them. Unless those are served, whoever sends them a message
// hangs, and that includes any program that broadcasts one.
bool wait_serving_windows(HANDLE event) {
    DWORD result;
    while ((result = MsgWaitForMultipleObjects(1, &event, FALSE, INFINITE, QS_ALLINPUT)) == WAIT_OBJECT_0 + 1)
        for (MSG message; PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE);)
            DispatchMessageW(&message);
    return result == WAIT_OBJECT_0;
}

} // namespace

std::unique_ptr<asio_worker> asio_worker::start(int priority) {
    if (!asio_mutex.acquire(start_timeout_ms))
        return nullptr;
    if (WaitForSingleObject(worker_slot.get(), start_timeout_ms) != WAIT_OBJECT_0) {
        asio_mutex.release();
        return nullptr;
    }
    std::unique_ptr<asio_worker> worker(new asio_worker);
    if (!worker->command_ready_ || !worker->command_done_ || !worker->create())
        return nullptr;
    worker->priority(priority);
    return worker;
}

asio_worker::~asio_worker() {
    priority(THREAD_PRIORITY_NORMAL);
    command_ = nullptr;
    SetEvent(command_ready_.get());
    if (!wait(quit_timeout_ms)) {
        TerminateThread(handle(), 0);
        wait();
        (void)device_.release(); // the hung driver may still call it
    }
    ReleaseSemaphore(worker_slot.get(), 1, nullptr);
    asio_mutex.release();
}

void asio_worker::send(const std::function<void(asio_device&)>& command) {
    command_ = &command;
    SignalObjectAndWait(command_ready_.get(), command_done_.get(), INFINITE, FALSE);
}

int asio_worker::run() {
    const HRESULT com = CoInitialize(nullptr);
    while (wait_serving_windows(command_ready_.get()) && command_) {
        (*command_)(*device_);
        SetEvent(command_done_.get());
    }
    device_->close();
    if (SUCCEEDED(com))
        CoUninitialize();
    return 0;
}
