/*
 * Blocks leave the slots in the order of put, under one mutex. Both sides wait on the same
 * condition variable, so each change wakes all waiters, and closing ends every wait.
 */
#include "shared/directshow/sample_ring.h"

bool sample_ring::put(std::span<const std::byte> bytes, int64_t start, int64_t stop,
                      std::chrono::milliseconds patience) {
    std::unique_lock locked(mutex_);
    if (!changed_.wait_for(locked, patience, [&] { return closed_ || filled_ < slot_count; }) || closed_)
        return false;
    // With first_ = 1 and filled_ = 1 the block goes to slot (1 + 1) % 2 = 0.
    entry& slot = slots_[(first_ + filled_) % slot_count];
    slot.bytes.assign(bytes.begin(), bytes.end());
    slot.start = start;
    slot.stop = stop;
    ++filled_;
    changed_.notify_all();
    return true;
}

bool sample_ring::wait_until_empty(std::chrono::milliseconds patience) {
    std::unique_lock locked(mutex_);
    changed_.wait_for(locked, patience, [&] { return closed_ || filled_ == 0; });
    return filled_ == 0;
}

const sample_ring::entry* sample_ring::front() {
    std::unique_lock locked(mutex_);
    changed_.wait(locked, [&] { return closed_ || filled_ > 0; });
    // The entry can be read without the lock, as put writes only to slots that are not filled.
    return closed_ ? nullptr : &slots_[first_];
}

void sample_ring::pop() {
    std::lock_guard locked(mutex_);
    first_ = (first_ + 1) % slot_count;
    --filled_;
    changed_.notify_all();
}

void sample_ring::close() {
    std::lock_guard locked(mutex_);
    closed_ = true;
    changed_.notify_all();
}
