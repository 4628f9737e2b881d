// The status line and the header fields of an HTTP or ICY response.
#pragma once

#include "shared/network/tcp_connection.h"

#include <vector>

class http_head {
public:
    static constexpr std::size_t max_size = 32 * 1024;

    // Nothing when the connection ends first, or the head takes too long or grows too large.
    static std::optional<http_head> receive(tcp_connection& connection, std::chrono::milliseconds patience);

    // Nothing for a server that sends its data without any head.
    std::optional<int> status() const { return status_; }
    // The first field of that name, whatever its case.
    std::optional<std::string_view> field(std::string_view name) const;
    // 0 for a field that is missing, negative or no number.
    std::int64_t number(std::string_view name) const;
    bool has_field_starting_with(std::string_view prefix) const;
    // Where a redirect sends the same request; nothing for any other answer.
    std::optional<std::string_view> redirect_target() const;
    // What arrived behind the head.
    const std::string& body_start() const { return body_start_; }

private:
    static std::optional<http_head> parse_if_complete(std::string_view bytes);

    std::optional<int> status_;
    std::vector<std::pair<std::string, std::string>> fields_;
    std::string body_start_;
};
