// The recursive lock that guards whatever several threads reach, and its scope guard.
#pragma once

#include <windows.h>

#include "common/export.h"

class VUMO_API critsec {
public:
    critsec();
    critsec(const critsec&) = delete;
    critsec& operator=(const critsec&) = delete;
    ~critsec();

    // Both return the nesting depth that they leave behind.
    int enter();
    int leave();

    // The caller's nesting depth. Another thread gets 0, after waiting for the owner to leave.
    int get_lock_count_check();

private:
    CRITICAL_SECTION section_;
    int depth_ = 0;
};

class VUMO_API auto_sync {
public:
    [[nodiscard]] explicit auto_sync(critsec& lock) : lock_(lock) { lock_.enter(); }
    auto_sync(const auto_sync&) = delete;
    auto_sync& operator=(const auto_sync&) = delete;
    ~auto_sync() { lock_.leave(); }

private:
    critsec& lock_;
};
