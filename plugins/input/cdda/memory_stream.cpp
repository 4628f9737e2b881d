/*
 * Keeps the bytes in one vector, with front_ marking where unread data starts; write appends, read
 * advances front_, and peek leaves it in place.
 */
#include "plugins/input/cdda/memory_stream.h"

#include <algorithm>
#include <cstring>

bool memory_stream::open(const wchar_t* location) {
    path = location ? location : L"";
    return true;
}

int memory_stream::peek(void* buffer, int bytes) {
    // A negative count becomes 0, and a large one is cut to what is buffered.
    const int count = std::clamp(bytes, 0, get_buffered());
    std::memcpy(buffer, bytes_.data() + front_, std::size_t(count));
    return count;
}

int memory_stream::read(void* buffer, int bytes) {
    const int count = peek(buffer, bytes);
    front_ += std::size_t(count);
    if (front_ == bytes_.size())
        clear();
    return count;
}

int memory_stream::write(const void* data, int bytes) {
    if (bytes <= 0)
        return bytes;
    // What was read is dropped before the buffer has to grow, so that it is reused rather than enlarged.
    if (front_ > 0 && bytes_.size() + std::size_t(bytes) > bytes_.capacity()) {
        // With capacity 4096, size 4000 and front_ 3000, writing 200 bytes first moves the 1000
        // unread ones down, giving size 1200.
        bytes_.erase(bytes_.begin(), bytes_.begin() + std::ptrdiff_t(front_));
        front_ = 0;
    }
    const auto* first = static_cast<const std::uint8_t*>(data);
    bytes_.insert(bytes_.end(), first, first + bytes);
    return bytes;
}

void memory_stream::clear() {
    bytes_.clear();
    front_ = 0;
}
