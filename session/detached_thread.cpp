/*
 * Starts threads that hold a reference to their own library and count themselves. The starter
 * hands over a heap record, and the thread destroys it, with everything the body captured, before
 * it gives the library back.
 */
#include "session/detached_thread.h"

#include "common/core/handles.h"

#include <windows.h>

#include <atomic>
#include <memory>

namespace {

std::atomic<int> running = 0;

struct detached_work {
    HMODULE library;
    std::function<void()> body;
};

DWORD WINAPI detached_procedure(void* parameter) {
    HMODULE library = nullptr;
    {
        std::unique_ptr<detached_work> work(static_cast<detached_work*>(parameter));
        library = work->library;
        work->body();
    }
    --running;
    // Lets the library go only once no instruction of it is left to run.
    FreeLibraryAndExitThread(library, 0);
}

} // namespace

bool start_detached(std::function<void()> body, int priority) {
    auto work = std::make_unique<detached_work>(detached_work{nullptr, std::move(body)});
    if (!GetModuleHandleExW(GET_MODULE_HANDLE_EX_FLAG_FROM_ADDRESS, reinterpret_cast<LPCWSTR>(&detached_procedure),
                            &work->library))
        return false;
    // Counted before the thread exists, so that its decrement can never come first.
    ++running;
    // Suspended, so that the record has changed owner and the priority is set before the body can
    // run.
    const unique_handle started(CreateThread(nullptr, 0, detached_procedure, work.get(), CREATE_SUSPENDED, nullptr));
    if (!started) {
        --running;
        FreeLibrary(work->library);
        return false;
    }
    work.release();
    SetThreadPriority(started.get(), priority);
    ResumeThread(started.get());
    return true;
}

int detached_threads_running() {
    return running;
}
