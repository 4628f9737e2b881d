// A client's TCP connection on which no call waits without a limit. One thread uses it at a time.
#pragma once

#include <chrono>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

class tcp_connection {
public:
    using milliseconds = std::chrono::milliseconds;

    tcp_connection();
    ~tcp_connection();
    tcp_connection(const tcp_connection&) = delete;
    tcp_connection& operator=(const tcp_connection&) = delete;

    // Closes an earlier connection first. The name look-up has only the system's own time limit.
    bool connect(const std::string& host, int port, milliseconds patience);
    // False unless all was sent.
    bool send(std::string_view bytes, milliseconds patience);
    // Empty when nothing came in time; nothing at all once the connection has ended.
    std::optional<std::string> receive(int max_bytes, milliseconds patience);
    void close();

private:
    enum class readiness { readable, writable };
    bool wait_for(readiness wanted, milliseconds patience) const;

    std::uintptr_t socket_;
};
