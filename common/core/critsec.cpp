/*
 * Keeps a nesting count beside a Windows critical section, changed only by the thread that holds
 * it.
 */
#include "common/core/critsec.h"

critsec::critsec() {
    InitializeCriticalSection(&section_);
}

critsec::~critsec() {
    DeleteCriticalSection(&section_);
}

int critsec::enter() {
    EnterCriticalSection(&section_);
    return ++depth_;
}

int critsec::leave() {
    // Copied before the release, after which another thread may change the count.
    const int depth = --depth_;
    LeaveCriticalSection(&section_);
    return depth;
}

int critsec::get_lock_count_check() {
    enter();
    return leave();
}
