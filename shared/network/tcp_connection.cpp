#include "shared/network/tcp_connection.h"

#include <winsock2.h>
#include <ws2tcpip.h>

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

bool tcp_connection::connect(const std::string& host, int port, milliseconds patience) {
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
    return would_block() && wait_for(readiness::writable, patience);
}

bool tcp_connection::send(std::string_view bytes, milliseconds patience) {
    while (!bytes.empty()) {
        int sent = ::send(socket_, bytes.data(), int(bytes.size()), 0);
        if (sent > 0)
            bytes.remove_prefix(sent);
        else if (!would_block() || !wait_for(readiness::writable, patience))
            return false;
    }
    return true;
}

std::optional<std::string> tcp_connection::receive(int max_bytes, milliseconds patience) {
    wait_for(readiness::readable, patience);
    std::string bytes(max_bytes, '\0');
    int count = recv(socket_, bytes.data(), max_bytes, 0);
    if (count == 0 || (count < 0 && !would_block()))
        return std::nullopt;
    bytes.resize(std::max(count, 0));
    return bytes;
}

void tcp_connection::close() {
    if (socket_ != INVALID_SOCKET)
        closesocket(std::exchange(socket_, INVALID_SOCKET));
}

bool tcp_connection::wait_for(readiness wanted, milliseconds patience) const {
    fd_set ready{1, {socket_}};
    fd_set failed{1, {socket_}}; // where Winsock reports a refused connection
    timeval limit{long(patience.count() / 1000), long(patience.count() % 1000 * 1000)};
    bool reading = wanted == readiness::readable;
    return select(0, reading ? &ready : nullptr, reading ? nullptr : &ready, &failed, &limit) > 0 &&
           failed.fd_count == 0;
}
