#include "shared/network/tcp_connection.h"

#include "common/core/stop_signal.h"

#include <winsock2.h>
#include <ws2tcpip.h>

#include <algorithm>
#include <memory>
#include <utility>

namespace {

bool would_block() {
    return WSAGetLastError() == WSAEWOULDBLOCK;
}

} // namespace

tcp_connection::tcp_connection() : socket_(INVALID_SOCKET) {
    WSADATA version;
    WSAStartup(MAKEWORD(2, 2), &version);
}

tcp_connection::~tcp_connection() {
    close();
    WSACleanup();
}

bool tcp_connection::connect(const std::string& host, int port, milliseconds patience, stop_flag stop) {
    close();
    addrinfo wanted{.ai_family = AF_INET, .ai_socktype = SOCK_STREAM};
    addrinfo* found = nullptr;
    if (getaddrinfo(host.c_str(), std::to_string(port).c_str(), &wanted, &found) != 0)
        return false;
    std::unique_ptr<addrinfo, decltype(&freeaddrinfo)> address(found, freeaddrinfo);

    socket_ = socket(AF_INET, SOCK_STREAM, IPPROTO_TCP);
    u_long non_blocking = true;
    if (ioctlsocket(socket_, FIONBIO, &non_blocking) != 0)
        return false;
    if (::connect(socket_, address->ai_addr, int(address->ai_addrlen)) == 0)
        return true;
    return would_block() && wait_for(readiness::writable, patience, stop);
}

bool tcp_connection::send(std::string_view bytes, milliseconds patience, stop_flag stop) {
    while (!bytes.empty()) {
        int sent = ::send(socket_, bytes.data(), int(bytes.size()), 0);
        if (sent > 0)
            bytes.remove_prefix(sent);
        else if (!would_block() || !wait_for(readiness::writable, patience, stop))
            return false;
    }
    return true;
}

std::optional<std::string> tcp_connection::receive(int max_bytes, milliseconds patience, stop_flag stop) {
    ended_by_peer_ = false;
    if (!wait_for(readiness::readable, patience, stop) && stop)
        return std::string();
    std::string bytes(max_bytes, '\0');
    int count = recv(socket_, bytes.data(), max_bytes, 0);
    ended_by_peer_ = count == 0;
    if (count == 0 || (count < 0 && !would_block()))
        return std::nullopt;
    bytes.resize(std::max(count, 0));
    return bytes;
}

bool tcp_connection::finish_sending() {
    return shutdown(socket_, SD_SEND) == 0;
}

void tcp_connection::shut_down() {
    shutdown(socket_, SD_BOTH);
}

void tcp_connection::close() {
    if (socket_ != INVALID_SOCKET)
        closesocket(std::exchange(socket_, INVALID_SOCKET));
}

// Also a wait without a stop flag ends when the thread's own stop signal is set.
bool tcp_connection::wait_for(readiness wanted, milliseconds patience, stop_flag stop) const {
    constexpr milliseconds step{10};
    milliseconds waited{0};
    do {
        if ((stop && *stop) || stop_signal::is_set())
            return false;
        if (const outcome seen = select_once(wanted, std::min(step, patience - waited)); seen != outcome::quiet)
            return seen == outcome::ready;
        waited += step;
    } while (waited < patience);
    return false;
}

tcp_connection::outcome tcp_connection::select_once(readiness wanted, milliseconds patience) const {
    fd_set ready{1, {socket_}};
    fd_set failed{1, {socket_}}; // where Winsock reports a refused connection
    timeval limit{long(patience.count() / 1000), long(patience.count() % 1000 * 1000)};
    bool reading = wanted == readiness::readable;
    const int result = select(0, reading ? &ready : nullptr, reading ? nullptr : &ready, &failed, &limit);
    if (result < 0 || failed.fd_count != 0)
        return outcome::failed;
    return result > 0 ? outcome::ready : outcome::quiet;
}
