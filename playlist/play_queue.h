// The entries that a player plays ahead of its play order, each with its playlist. Owns neither. Not locked.
#pragma once

#include "contracts/playlist.h"

#include <vector>

class play_queue {
public:
    bool empty() const { return entries_.empty(); }
    int size() const { return static_cast<int>(entries_.size()); }
    const std::vector<list_info*>& entries() const { return entries_; }
    const std::vector<playlist*>& owners() const { return owners_; }

    void add(const std::vector<list_info*>& entries, playlist* owner) {
        entries_.insert(entries_.end(), entries.begin(), entries.end());
        owners_.resize(entries_.size(), owner);
    }

    void remove_at(int index) {
        entries_.erase(entries_.begin() + index);
        owners_.erase(owners_.begin() + index);
    }

    template <class Predicate>
    void remove_if(Predicate leaves) {
        std::size_t kept = 0;
        for (std::size_t index = 0; index < entries_.size(); ++index) {
            if (leaves(*entries_[index]))
                continue;
            entries_[kept] = entries_[index];
            owners_[kept++] = owners_[index];
        }
        entries_.resize(kept);
        owners_.resize(kept);
    }

private:
    std::vector<list_info*> entries_;
    std::vector<playlist*> owners_;
};
