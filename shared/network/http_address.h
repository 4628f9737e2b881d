// An "http://host:port/path" address, in the form that a request needs.
#pragma once

#include <optional>
#include <string>
#include <string_view>

struct http_address {
    static constexpr int default_port = 80;

    // Nothing for another scheme (also for this one in capitals), a missing host or a port out of range.
    static std::optional<http_address> parse(std::string_view url);

    // The value of a Host header.
    std::string host_and_port() const;

    std::string host;
    int port = default_port;
    std::string path; // with the query, escaped, and never empty
};
