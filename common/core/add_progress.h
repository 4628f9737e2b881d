// How far the add that runs on a thread has come, counted in the entries of the outermost list file, folder or drop
// that it goes through, so that a list window can say so while its playlist is busy. Each thread has its own: the
// user-interface thread's add is the one that the windows show, and a worker's never mixes with it.
#pragma once

#include "common/export.h"

#include <optional>
#include <string>

class VUMO_API add_progress {
public:
    struct count {
        int done;
        int total;
    };

    // Only the outermost of nested scopes counts: a list that a list names is one entry of the outer one.
    explicit add_progress(int total);
    ~add_progress();
    add_progress(const add_progress&) = delete;
    add_progress& operator=(const add_progress&) = delete;

    // One more entry has been gone through, whether it gave rows or not.
    void advance();

    // Empty while no add runs on the calling thread.
    static std::optional<count> of_this_thread();

private:
    bool outermost_;
};

// "2,000개 중 1,240개 추가".
VUMO_API std::wstring progress_text(add_progress::count progress);
