// The entries that a player plays ahead of its play order, each with its playlist. Owns neither. Not locked.
//
// The decoder takes an entry some seconds before it is heard. Taken, it keeps its place until it is heard, so that a
// control in between, which takes the decoder back, leaves it to come next as before.
#pragma once

#include "contracts/playlist.h"

#include <algorithm>
#include <optional>
#include <string>
#include <vector>

class play_queue {
public:
    bool empty() const { return entries_.empty(); }
    int size() const { return static_cast<int>(entries_.size()); }
    const std::vector<list_info*>& entries() const { return entries_; }
    const std::vector<playlist*>& owners() const { return owners_; }

    // The first entry that the decoder has not taken yet, or -1.
    int first_untaken() const {
        std::vector<std::wstring> marks = taken_ids();
        for (int index = 0; index < size(); ++index) {
            const auto mark = std::ranges::find(marks, entries_[index]->entry_id);
            if (mark == marks.end())
                return index;
            marks.erase(mark);
        }
        return -1;
    }
    bool has_taken() const { return !taken_.empty(); }
    void take(int index) { taken_.push_back({entries_[index]->entry_id, owners_[index]}); }
    // The decoder has gone back to what is heard, and takes all again.
    void untake() { taken_.clear(); }
    // Once an entry that the decoder took from here is heard, it leaves the queue, if it is still there: the answer is
    // the playlist that it was taken from. Nothing when the decoder did not take `entry_id`.
    std::optional<playlist*> give_up_heard(const std::wstring& entry_id) {
        const auto mark = std::ranges::find(taken_, entry_id, &taken_entry::id);
        if (mark == taken_.end())
            return std::nullopt;
        playlist* owner = mark->owner;
        taken_.erase(mark);
        const auto place = std::ranges::find(entries_, entry_id, &list_info::entry_id);
        if (place != entries_.end())
            remove_at(int(place - entries_.begin()));
        return owner;
    }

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

    // What was taken stays taken: rearranging the queue empties it and adds its entries again.
    void clear() {
        entries_.clear();
        owners_.clear();
    }

private:
    struct taken_entry {
        std::wstring id;
        playlist* owner;
    };

    std::vector<std::wstring> taken_ids() const {
        std::vector<std::wstring> ids;
        for (const taken_entry& taken : taken_)
            ids.push_back(taken.id);
        return ids;
    }

    std::vector<list_info*> entries_;
    std::vector<playlist*> owners_;
    // In the order taken, by id: a playlist may free its entry meanwhile, and leaves the queue first.
    std::vector<taken_entry> taken_;
};
