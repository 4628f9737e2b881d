// A client's TCP connection on which no call waits without a limit. One thread uses it at a time; only a stop flag that
// a call is given may be set from another thread.
#pragma once

#include <atomic>
#include <chrono>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

class tcp_connection {
public:
    using milliseconds = std::chrono::milliseconds;
    using stop_flag = const std::atomic<bool>*;

    tcp_connection();
    ~tcp_connection();
    tcp_connection(const tcp_connection&) = delete;
    tcp_connection& operator=(const tcp_connection&) = delete;

    // A call waits in short steps and gives up, as it would when its time is up, once the stop flag that it is given
    // or the thread's `stop_signal` is set.

    // Closes an earlier connection first. A name's look-up takes at most `patience` too, and ends with the stop; the
    // system's own look-up then goes on by itself until it ends.
    bool connect(const std::string& host, int port, milliseconds patience, stop_flag stop = nullptr);
    // Whether the last connect found the host's address, so that a failure lay in the connection itself.
    bool found_address() const { return found_address_; }
    // False unless all was sent.
    bool send(std::string_view bytes, milliseconds patience, stop_flag stop = nullptr);
    // Empty when nothing came in time (given a stop flag, also when the wait failed or the flag was set); nothing at
    // all once the connection has ended.
    std::optional<std::string> receive(int max_bytes, milliseconds patience, stop_flag stop = nullptr);
    // Whether the last receive found the connection ended by the peer, rather than failed.
    bool ended_by_peer() const { return ended_by_peer_; }
    // Sends the end of the stream; the connection can still receive.
    bool finish_sending();
    // Neither sends nor receives any more, before the socket is closed.
    void shut_down();
    void close();

private:
    enum class readiness { readable, writable };
    enum class outcome { ready, quiet, failed };
    bool wait_for(readiness wanted, milliseconds patience, stop_flag stop) const;
    outcome select_once(readiness wanted, milliseconds patience) const;

    std::uintptr_t socket_;
    bool ended_by_peer_ = false;
    bool found_address_ = false;
};
