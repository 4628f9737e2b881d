// What a logged-in source client hands its encoded stream to: a sender of the stream's format writes the bytes that
// belong to it to the socket and adds their play time to the record's sent_time. One per connection, used by its
// sending thread.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>

struct source_client;

class format_sender {
public:
    virtual ~format_sender() = default;
    // 0, -4 when the socket took less than asked, or -5 when memory ran out.
    virtual int send(source_client& client, const std::uint8_t* bytes, std::size_t length) = 0;
};

// The sender of a stream format, or null for a format that has none.
std::unique_ptr<format_sender> create_sender(int format);

// Writes all the bytes to the client's socket; false when the connection failed, when the server made no room for them
// in time, or when the connection is closing and the socket is full.
bool send_bytes(source_client& client, const std::uint8_t* bytes, std::size_t length);
