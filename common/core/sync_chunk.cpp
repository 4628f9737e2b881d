/*
 * Keeps the bytes in one vector with the oldest at the front, and takes the lock in every public
 * operation. `read` holds it across `peek` and `flush`, so that no other thread gets in between;
 * both lock again, so `critsec` has to let its owner enter twice.
 */
#include "common/core/sync_chunk.h"

#include <algorithm>

sync_chunk::~sync_chunk() = default;

void sync_chunk::write(const void* data, int bytes) {
    if (bytes <= 0)
        return;
    auto_sync guard(lock_);
    const auto* first = static_cast<const std::byte*>(data);
    queue_.insert(queue_.end(), first, first + bytes);
}

int sync_chunk::read(void* destination, int bytes) {
    auto_sync guard(lock_);
    const int count = peek(destination, bytes);
    flush(count);
    return count;
}

int sync_chunk::peek(void* destination, int bytes) const {
    auto_sync guard(lock_);
    const int count = available(bytes);
    std::copy_n(queue_.begin(), count, static_cast<std::byte*>(destination));
    return count;
}

int sync_chunk::size() const {
    auto_sync guard(lock_);
    return static_cast<int>(queue_.size());
}

void sync_chunk::flush() {
    auto_sync guard(lock_);
    queue_.clear();
}

void sync_chunk::flush(int bytes) {
    auto_sync guard(lock_);
    queue_.erase(queue_.begin(), queue_.begin() + available(bytes));
}

void sync_chunk::resize(int bytes) {
    auto_sync guard(lock_);
    queue_.resize(std::max(bytes, 0));
}

void* sync_chunk::get_buffer() {
    auto_sync guard(lock_);
    return queue_.data();
}

// Limits a request to what is queued: with 10 bytes held, 25 gives 10 and -3 gives 0. The caller
// holds the lock.
int sync_chunk::available(int wanted) const {
    return std::clamp(wanted, 0, static_cast<int>(queue_.size()));
}
