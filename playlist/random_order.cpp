/*
 * Walks the remembered ids in both directions, and draws a random row only when the current entry
 * is the last of them or not among them.
 */
#include "playlist/random_order.h"

#include <algorithm>

int random_order::next(playlist& list, const std::wstring& current_id) {
    forget_removed_entries(list);
    auto step = std::ranges::find(history_, current_id);
    if (step == history_.end())
        history_.push_back(current_id);
    else if (++step != history_.end())
        return list.find_entry(step->c_str());
    return std::uniform_int_distribution(0, list.count() - 1)(generator_);
}

int random_order::previous(playlist& list, const std::wstring& current_id) {
    forget_removed_entries(list);
    auto step = std::ranges::find(history_, current_id);
    if (step == history_.begin())
        return -1;
    // Read before `push_back`, which may invalidate `step`. With history A, B and current C, this
    // gives B and stores C for `next`.
    int row = list.find_entry(std::prev(step)->c_str());
    if (step == history_.end())
        history_.push_back(current_id);
    return row;
}

void random_order::forget_removed_entries(playlist& list) {
    std::erase_if(history_, [&](const std::wstring& id) { return list.find_entry(id.c_str()) < 0; });
}
