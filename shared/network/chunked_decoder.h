// Takes the framing off a body that is sent with "Transfer-Encoding: chunked", in pieces of any size.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

class chunked_decoder {
public:
    // The body's bytes among these.
    std::string decode(std::string_view bytes);
    // After the last chunk, or at framing that makes no sense.
    bool has_ended() const { return ended_; }

private:
    void end_line();

    std::uint64_t left_in_chunk_ = 0;
    std::string line_;
    bool ended_ = false;
};
