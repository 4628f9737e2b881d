/*
 * Runs a scripted TCP server on loopback, with a blocking client that shares its connection class.
 * An acceptor thread turns each accepted socket into a connection and runs the script on a thread
 * of its own, while the test's thread connects, reads and sends. Received bytes pass through a
 * buffer in the connection, so reads of differing shapes can follow one another. The server's end
 * is ordered: stop the acceptor, shut down the connections still alive, then join the scripts.
 */
#include "tests/kit/server.h"

#include <winsock2.h>

#include <atomic>
#include <list>
#include <random>
#include <stdexcept>
#include <thread>
#include <utility>

namespace kit {
namespace {

SOCKET new_socket() {
    WSADATA details;
    // A static's initialiser runs once, even when several threads arrive together, so Winsock is
    // started once per process and its result kept for later calls.
    static const int started = WSAStartup(MAKEWORD(2, 2), &details);
    return started == 0 ? socket(AF_INET, SOCK_STREAM, 0) : INVALID_SOCKET;
}

sockaddr_in loopback(int port) {
    sockaddr_in address{.sin_family = AF_INET, .sin_port = htons(static_cast<u_short>(port))};
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    return address;
}

int bind_to_free_port(SOCKET socket) {
    // Port 0 lets the system choose; getsockname then tells which port it took.
    sockaddr_in address = loopback(0);
    int size = sizeof address;
    if (bind(socket, reinterpret_cast<sockaddr*>(&address), size) != 0 ||
        getsockname(socket, reinterpret_cast<sockaddr*>(&address), &size) != 0)
        throw std::runtime_error("cannot find a free port");
    return ntohs(address.sin_port);
}

} // namespace

connection connection::to_port(int port) {
    SOCKET socket = new_socket();
    sockaddr_in address = loopback(port);
    if (connect(socket, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0)
        closesocket(std::exchange(socket, INVALID_SOCKET));
    return connection(socket);
}

connection::~connection() {
    closesocket(socket_);
}

bool connection::is_open() const {
    return socket_ != INVALID_SOCKET;
}

std::string connection::read(size_t count) {
    while (received_.size() < count && receive_more()) {
    }
    return take(count);
}

std::string connection::read_until(std::string_view delimiter) {
    while (received_.find(delimiter) == received_.npos)
        if (!receive_more())
            return take(received_.npos);
    // What arrived beyond the delimiter stays buffered for the next read: of "a\r\n\r\nbc", "bc"
    // remains.
    return take(received_.find(delimiter) + delimiter.size());
}

std::string connection::read_to_end() {
    // No buffer reaches npos bytes, so this reads until the connection ends or fails.
    return read(received_.npos);
}

bool connection::send(std::string_view bytes) {
    while (!bytes.empty()) {
        // One call may accept part of the bytes: if 3 of 10 go out, the loop sends the other 7.
        int sent = ::send(socket_, bytes.data(), static_cast<int>(bytes.size()), 0);
        if (sent <= 0)
            return false;
        bytes.remove_prefix(sent);
    }
    return true;
}

void connection::shut_down() {
    shutdown(socket_, SD_BOTH);
    // The socket is not closed here but in the destructor, so a thread still using it does not
    // meet a reused handle.
    CancelIoEx(reinterpret_cast<HANDLE>(socket_), nullptr);
}

bool connection::receive_more() {
    char block[16384];
    int count = recv(socket_, block, sizeof block, 0);
    if (count > 0)
        received_.append(block, count);
    return count > 0;
}

std::string connection::take(size_t count) {
    std::string taken = received_.substr(0, count);
    received_.erase(0, count);
    return taken;
}

// Members are destroyed in reverse order, so their order matters: the acceptor and the scripts'
// threads are joined before the listening socket closes and `script`, which those threads call,
// goes away.
struct server::state {
    struct client {
        // Weak, so that the thread's own reference is the lasting one and the connection closes
        // when its script returns.
        std::weak_ptr<connection> peer;
        std::jthread script;
    };

    void accept_clients() {
        for (SOCKET accepted; (accepted = accept(socket, nullptr, nullptr)) != INVALID_SOCKET;) {
            auto peer = std::make_shared<connection>(accepted);
            // The connection that the destructor makes to wake accept ends here, neither counted
            // nor given a script.
            if (ending)
                return;
            ++connection_count;
            clients.push_back({peer, std::jthread([this, peer] { script(*peer); })});
        }
    }

    std::function<void(connection&)> script;
    SOCKET socket = new_socket();
    connection socket_owner{socket};
    int port = bind_to_free_port(socket);
    std::atomic<int> connection_count = 0;
    std::atomic<bool> ending = false;
    std::list<client> clients; // belongs to `acceptor` while that runs
    std::jthread acceptor;
};

server::server(std::function<void(connection&)> script) : state_(new state{std::move(script)}) {
    if (listen(state_->socket, SOMAXCONN) != 0)
        throw std::runtime_error("cannot listen on loopback");
    state_->acceptor = std::jthread([shared = state_.get()] { shared->accept_clients(); });
}

server::~server() {
    // Set before the connection that wakes the acceptor, which would otherwise take it for a
    // client and block in accept again.
    state_->ending = true;
    connection wakes_acceptor = connection::to_port(port());
    state_->acceptor.join();
    // Only after the join may this thread touch the list. Shutting down frees scripts blocked in a
    // read; their threads are joined when `state_` is destroyed.
    for (state::client& client : state_->clients)
        if (auto peer = client.peer.lock())
            peer->shut_down();
}

int server::port() const {
    return state_->port;
}

std::wstring server::url(std::wstring_view path) const {
    return (L"http://127.0.0.1:" + std::to_wstring(port())).append(path);
}

int server::connection_count() const {
    return state_->connection_count;
}

std::function<void(connection&)> sends_a_station_list_once(const std::atomic<bool>& release) {
    return [&release](connection& client) {
        client.read_request();
        // This loop watches nothing but `release`, which is held by reference: it must outlive the
        // script and be set before the server ends, or the join waits on.
        while (!release)
            Sleep(10);
        client.send(http_response("[playlist]\nNumberOfEntries=1\nFile1=http://127.0.0.1:9/live\n",
                                  {"Content-Type: audio/x-scpls"}));
    };
}

std::string http_response(std::string_view body, const std::vector<std::string>& headers, std::string_view status) {
    std::string response = "HTTP/1.0 " + std::string(status) + "\r\n";
    for (const std::string& header : headers)
        response += header + "\r\n";
    return (response + "Content-Length: " + std::to_string(body.size()) + "\r\n\r\n").append(body);
}

// Outgoing connections and the servers that bind port 0 take their ports from the system's dynamic range, which begins
// at 32768 here. A port chosen at random below it stays free from its choice to its use by a server that binds later.
int free_port() {
    static std::minstd_rand random(GetCurrentProcessId() ^ static_cast<unsigned>(GetTickCount64()));
    std::uniform_int_distribution<int> below_dynamic_range(20000, 32767);
    for (int attempt = 0; attempt < 100; ++attempt) {
        SOCKET socket = new_socket();
        connection owner(socket);
        const int port = below_dynamic_range(random);
        const sockaddr_in address = loopback(port);
        // The bind only tests the port: `owner` closes the socket on return, which frees it for
        // the caller. A port in use fails here and another is drawn, up to 100 times.
        if (bind(socket, reinterpret_cast<const sockaddr*>(&address), sizeof address) == 0)
            return port;
    }
    throw std::runtime_error("cannot find a free port");
}

} // namespace kit
