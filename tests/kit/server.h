// TCP on loopback: a server that follows a script, and a bare client.
#pragma once

#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace kit {

// Reads block, and yield less than was asked for only when the connection has ended.
class connection {
public:
    // Connects to a loopback port; see is_open.
    static connection to_port(int port);
    explicit connection(std::uintptr_t socket) : socket_(socket) {}
    connection(const connection&) = delete;
    connection& operator=(const connection&) = delete;
    ~connection();

    bool is_open() const;
    std::string read(size_t count);
    // Up to and with the delimiter.
    std::string read_until(std::string_view delimiter);
    // An HTTP request's head, with the blank line.
    std::string read_request() { return read_until("\r\n\r\n"); }
    // Also the way to stall: sends nothing until the peer, or the server's end, closes the connection.
    std::string read_to_end();
    // False once the connection has ended.
    bool send(std::string_view bytes);
    // Ends the connection and any read that waits on it; from any thread.
    void shut_down();

private:
    bool receive_more();
    std::string take(size_t count);

    std::uintptr_t socket_;
    std::string received_;
};

// Listens on a free port, and runs the script for each client on a thread of its own; the connection ends with the
// script. Leaving the scope ends all connections and waits for the scripts.
class server {
public:
    explicit server(std::function<void(connection&)> script);
    ~server();

    int port() const;
    // "http://127.0.0.1:PORT" and the path.
    std::wstring url(std::wstring_view path = L"/") const;
    int connection_count() const;

private:
    struct state;
    std::unique_ptr<state> state_;
};

// With its Content-Length. Each header is a line without its end: "Location: /next".
std::string http_response(std::string_view body, const std::vector<std::string>& headers = {},
                          std::string_view status = "200 OK");

// The script of a server slow to send a list: it reads the request, and answers with one station's list of the form
// .pls once `release` is set.
std::function<void(connection&)> sends_a_station_list_once(const std::atomic<bool>& release);

// A port on which nothing listens just now, below the range from which the system hands out ports of its own.
int free_port();

} // namespace kit
