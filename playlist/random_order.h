// The random play order of one player. It remembers its steps, so that "previous" retraces them and "next" then
// repeats them. Used under the player's lock.
#pragma once

#include "contracts/playlist.h"

#include <random>
#include <string>
#include <vector>

class random_order {
public:
    // Each gives a row of the list, which must not be empty; `previous` gives -1 at the start of the history.
    int next(playlist& list, const std::wstring& current_id);
    int previous(playlist& list, const std::wstring& current_id);

private:
    void forget_removed_entries(playlist& list);

    // The ids of the entries that random steps have left, oldest first.
    std::vector<std::wstring> history_;
    std::mt19937 generator_{std::random_device{}()};
};
