// Reading pieces of a stream that can seek.
#pragma once

#include "contracts/stream.h"

#include <string>

// Fewer bytes where the stream ends or fails first.
std::string read_bytes_at(stream& source, std::int64_t position, std::size_t count);

// Puts the stream back where it stood when the scope began.
class stream_position_guard {
public:
    explicit stream_position_guard(stream& source) : source_(source), position_(source.tell()) {}
    ~stream_position_guard() { source_.seek(position_, SEEK_SET); }
    stream_position_guard(const stream_position_guard&) = delete;
    stream_position_guard& operator=(const stream_position_guard&) = delete;

private:
    stream& source_;
    std::int64_t position_;
};
