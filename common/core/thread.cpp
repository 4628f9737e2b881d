/*
 * Runs a derived object's `run`, or a free body that needs its library loaded, on a new Windows
 * thread. `create` waits out an earlier run before it replaces the handle and id, which `wait` and
 * the destructor then use.
 */
#include "common/core/thread.h"

#include <process.h>

#include <memory>

namespace {

unsigned __stdcall thread_procedure(void* self) {
    static_cast<thread*>(self)->run();
    return 0;
}

struct library_work {
    HMODULE library;
    std::function<void()> body;
};

// This code is the common library's, which stays while the plug-ins go: it may let the body's library go last.
unsigned __stdcall library_work_procedure(void* parameter) {
    HMODULE library = nullptr;
    {
        // The block ends the body's life before the library is freed, since the code that destroys
        // it may lie there.
        const std::unique_ptr<library_work> work(static_cast<library_work*>(parameter));
        library = work->library;
        work->body();
    }
    FreeLibrary(library);
    return 0;
}

} // namespace

thread::~thread() {
    wait();
}

bool thread::create() {
    if (!wait())
        return false;
    // Suspended, so that handle and id are in place before `run` begins.
    handle_.reset(reinterpret_cast<HANDLE>(_beginthreadex(nullptr, 0, thread_procedure, this, CREATE_SUSPENDED, &id_)));
    if (!handle_)
        return false;
    resume();
    return true;
}

unsigned thread::resume() {
    return ResumeThread(handle_.get());
}

unsigned thread::suspend() {
    return SuspendThread(handle_.get());
}

bool thread::priority(int priority) {
    return SetThreadPriority(handle_.get(), priority);
}

bool thread::wait(DWORD milliseconds) const {
    if (!handle_)
        return true;
    // A thread waiting for itself would never wake, so it only polls; `create` called from within
    // `run` thus returns false.
    return WaitForSingleObject(handle_.get(), id_ == GetCurrentThreadId() ? 0 : milliseconds) == WAIT_OBJECT_0;
}

bool start_keeping_library(HMODULE library, std::function<void()> body) {
    HMODULE held = nullptr;
    // A module handle is an address inside the module; the call adds a reference, which the new
    // thread gives back.
    if (!GetModuleHandleExW(GET_MODULE_HANDLE_EX_FLAG_FROM_ADDRESS, reinterpret_cast<LPCWSTR>(library), &held))
        return false;
    auto work = std::make_unique<library_work>(library_work{held, std::move(body)});
    const unique_handle started(
        reinterpret_cast<HANDLE>(_beginthreadex(nullptr, 0, library_work_procedure, work.get(), 0, nullptr)));
    if (!started) {
        FreeLibrary(held);
        return false;
    }
    // The thread owns the work now and may already have deleted it.
    work.release();
    return true;
}
