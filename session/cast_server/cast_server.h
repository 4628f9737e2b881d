// The internal broadcast server: one source, logged in over the HTTP source login with the configured password, feeds
// up to `clients` listeners on the same port. A title update is taken only with the source's credentials. Every
// listener has a bounded queue and a thread of its own, so that a slow listener is dropped and never holds up the
// source or the others. Requests are bounded in size and in time. The operations may be called from any thread.
#pragma once

#include <winsock2.h>

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <list>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

struct cast_server_config {
    std::string hostname = "localhost";
    std::string source_password = "hackme";
    int port = 8000;
    int clients = 100;
};

// The four values that the broadcaster writes into "icecast.xml"; missing ones keep their defaults.
cast_server_config read_cast_server_config(const std::wstring& path);

class cast_server {
public:
    static constexpr std::size_t longest_request = 8192;
    static constexpr int request_timeout_ms = 5000;
    // Connections whose request has not yet been read in whole; beyond these, the one that came first is let go.
    static constexpr std::size_t most_pending_requests = 32;
    // A listener that falls this far behind is dropped.
    static constexpr std::size_t listener_queue_bytes = 1 << 20;
    static constexpr int icy_metaint = 16000;

    explicit cast_server(cast_server_config config);
    ~cast_server();

    // False when the port cannot be had.
    bool start();
    void stop();
    bool is_running() const { return running_; }
    int listener_count() const { return listener_count_; }
    int port() const;

private:
    struct listener;

    void accept_loop();
    void serve(SOCKET connection);
    void serve_source(SOCKET connection, const std::string& mount, const std::string& head);
    void serve_listener(SOCKET connection, const std::string& mount, bool wants_metadata);
    void serve_metadata(SOCKET connection, const std::string& target, const std::string& head);
    void distribute(const char* bytes, std::size_t length);
    bool authorised(const std::string& head) const;

    cast_server_config config_;
    SOCKET listening_ = INVALID_SOCKET;
    std::atomic<bool> running_ = false;
    std::thread acceptor_;

    std::mutex lock_; // the source, the listeners and the title
    std::condition_variable finished_;
    bool source_on_ = false;
    std::string mount_, content_type_ = "audio/mpeg", station_, title_;
    std::list<std::shared_ptr<listener>> listeners_;
    std::atomic<int> listener_count_ = 0;
    std::atomic<int> connections_ = 0;
    std::vector<SOCKET> open_sockets_;
    std::deque<SOCKET> pending_;
};
