#include "common/core/thread.h"

#include <process.h>

namespace {

unsigned __stdcall thread_procedure(void* self) {
    static_cast<thread*>(self)->run();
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
    return WaitForSingleObject(handle_.get(), id_ == GetCurrentThreadId() ? 0 : milliseconds) == WAIT_OBJECT_0;
}
