// The entries of a playlist: their order, their lookup by id and their total length. Not locked.
//
// The order is a gap buffer and every entry knows its slot in it. Finding an entry's row therefore takes constant time,
// and a run of insertions or removals costs no more than the distance that it covers.
#pragma once

#include "contracts/list_info.h"

#include <memory>
#include <string_view>
#include <vector>

class entry_sequence {
public:
    int size() const { return static_cast<int>(slots_.size() - gap_size_); }
    bool has(int index) const { return index >= 0 && index < size(); }
    list_info* at(int index) const { return slots_[slot_of(index)]; }
    // The first row with that id, or -1.
    int find(std::wstring_view id) const;
    int index_of(const list_info* member) const;
    double total_length() const { return static_cast<double>(total_length_); }
    // Valid until the next change.
    const std::vector<list_info*>& contiguous();

    // The entry keeps its address until it is erased.
    list_info* insert(int index, list_info record);
    void erase(int index);
    // Keeps the entry's address and id.
    void replace(int index, list_info record);
    // Moves an entry of this sequence to a row. The caller places the one that was there in turn.
    void place(int index, list_info* member) { put(slot_of(index), member); }

private:
    struct entry : list_info {
        std::size_t slot;
        std::size_t id_hash;
        std::unique_ptr<entry> next_in_bucket;
    };

    std::size_t slot_of(std::size_t index) const { return index < gap_begin_ ? index : index + gap_size_; }
    void put(std::size_t slot, list_info* member);
    void move_gap(std::size_t index);
    void widen_gap();
    std::size_t bucket_of(std::size_t hash) const { return hash & (buckets_.size() - 1); }
    void link(std::unique_ptr<entry> member);
    void double_buckets();

    // Owns the entries, chained by the hash of their id. Unlike std::unordered_map it touches no entry of another
    // bucket, which in a long list would be a cache miss each time.
    std::vector<std::unique_ptr<entry>> buckets_ = decltype(buckets_)(1);
    std::vector<list_info*> slots_;
    std::size_t gap_begin_ = 0;
    std::size_t gap_size_ = 0;
    long double total_length_ = 0;
};
