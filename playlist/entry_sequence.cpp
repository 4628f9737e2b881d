#include "playlist/entry_sequence.h"

#include <utility>

namespace {

std::size_t hash_of(std::wstring_view id) {
    return std::hash<std::wstring_view>{}(id);
}

} // namespace

int entry_sequence::find(std::wstring_view id) const {
    int first = -1;
    for (entry* member = buckets_[bucket_of(hash_of(id))].get(); member; member = member->next_in_bucket.get())
        if (member->entry_id == id && (first < 0 || index_of(member) < first))
            first = index_of(member);
    return first;
}

int entry_sequence::index_of(const list_info* member) const {
    std::size_t slot = static_cast<const entry*>(member)->slot;
    return static_cast<int>(slot < gap_begin_ ? slot : slot - gap_size_);
}

const std::vector<list_info*>& entry_sequence::contiguous() {
    move_gap(size());
    slots_.resize(gap_begin_);
    gap_size_ = 0;
    return slots_;
}

list_info* entry_sequence::insert(int index, list_info record) {
    if (std::size_t(size()) == buckets_.size())
        double_buckets();
    move_gap(index);
    if (gap_size_ == 0)
        widen_gap();
    std::size_t hash = hash_of(record.entry_id);
    // Copied, not moved. The record's texts were made while its file was read, in among the reader's short-lived
    // buffers, some with room to spare; kept as they are, every row would leave the heap a hole more that later
    // allocations search past one by one, and each file would be read more slowly the longer the list.
    auto added = std::make_unique<entry>(static_cast<const list_info&>(record), 0, hash);
    put(gap_begin_++, added.get());
    --gap_size_;
    total_length_ += added->length;
    link(std::move(added));
    return at(index);
}

void entry_sequence::erase(int index) {
    auto* doomed = static_cast<entry*>(at(index));
    move_gap(index);
    ++gap_size_;
    total_length_ = size() > 0 ? total_length_ - doomed->length : 0;
    std::unique_ptr<entry>* owner = &buckets_[bucket_of(doomed->id_hash)];
    while (owner->get() != doomed)
        owner = &(*owner)->next_in_bucket;
    *owner = std::move(doomed->next_in_bucket);
}

void entry_sequence::replace(int index, list_info record) {
    list_info& target = *at(index);
    total_length_ += static_cast<long double>(record.length) - target.length;
    record.entry_id = std::move(target.entry_id);
    target = std::move(record);
}

void entry_sequence::put(std::size_t slot, list_info* member) {
    slots_[slot] = member;
    static_cast<entry*>(member)->slot = slot;
}

void entry_sequence::move_gap(std::size_t index) {
    if (gap_size_ == 0)
        gap_begin_ = index;
    for (; gap_begin_ > index; --gap_begin_)
        put(gap_begin_ - 1 + gap_size_, slots_[gap_begin_ - 1]);
    for (; gap_begin_ < index; ++gap_begin_)
        put(gap_begin_, slots_[gap_begin_ + gap_size_]);
}

void entry_sequence::widen_gap() {
    // As wide as what has to make room for it, so that the move pays for itself.
    gap_size_ = slots_.size() - gap_begin_ + 1;
    slots_.insert(slots_.begin() + gap_begin_, gap_size_, nullptr);
    for (std::size_t slot = gap_begin_ + gap_size_; slot < slots_.size(); ++slot)
        put(slot, slots_[slot]);
}

void entry_sequence::link(std::unique_ptr<entry> member) {
    std::unique_ptr<entry>& first = buckets_[bucket_of(member->id_hash)];
    member->next_in_bucket = std::move(first);
    first = std::move(member);
}

void entry_sequence::double_buckets() {
    for (std::unique_ptr<entry>& first : std::exchange(buckets_, decltype(buckets_)(2 * buckets_.size())))
        while (first)
            link(std::exchange(first, std::move(first->next_in_bucket)));
}
