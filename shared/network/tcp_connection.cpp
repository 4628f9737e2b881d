/*
 * Keeps the socket non-blocking and does the waiting itself, in steps of 10 ms between which the
 * stop flag and the thread's stop signal are looked at. Connecting, sending and receiving share
 * wait_for, which repeats select_once until the socket is ready, has failed or the time is up. A
 * host name is resolved on a separate thread that the caller can leave behind. A connect has to
 * come before send and receive, which work on the socket it leaves.
 */
#include "shared/network/tcp_connection.h"

#include "common/core/handles.h"
#include "common/core/stop_signal.h"
#include "common/core/thread.h"
#include "shared/network/winsock.h"

#include <winsock2.h>
#include <ws2tcpip.h>

#include <algorithm>
#include <memory>
#include <utility>

// The linker puts this symbol at the start of the module, so its address serves as the module's
// handle.
extern "C" IMAGE_DOS_HEADER __ImageBase;

namespace {

constexpr DWORD wait_step_ms = 10;

bool would_block() {
    return WSAGetLastError() == WSAEWOULDBLOCK;
}

// What a look-up's thread shares with the caller, who may have stopped waiting for it.
struct lookup {
    // Copies, because the thread may outlive the caller's strings.
    std::string host, port;
    unique_handle done{CreateEventW(nullptr, TRUE, FALSE, nullptr)};
    // Written before `done` is set and read only after it, so it needs no lock.
    std::optional<sockaddr_in> address;
};

// The system's look-up of a name has no time limit of ours and cannot be cut short, so it runs on a thread of its own,
// which keeps this library loaded, and the caller waits for it only while its patience lasts and its stop is not set.
std::optional<sockaddr_in> look_up(const std::string& host, int port, std::chrono::milliseconds patience,
                                   tcp_connection::stop_flag stop) {
    if (port < 0 || port > 0xFFFF)
        return std::nullopt;
    sockaddr_in numeric{.sin_family = AF_INET, .sin_port = htons(static_cast<u_short>(port))};
    if (inet_pton(AF_INET, host.c_str(), &numeric.sin_addr) == 1)
        return numeric;
    // Both sides own the job, so it lasts until the later of the two lets go.
    auto job = std::make_shared<lookup>();
    job->host = host;
    job->port = std::to_string(port);
    if (!job->done || !start_keeping_library(reinterpret_cast<HMODULE>(&__ImageBase), [job] {
            const addrinfo wanted{.ai_family = AF_INET, .ai_socktype = SOCK_STREAM};
            addrinfo* found = nullptr;
            if (getaddrinfo(job->host.c_str(), job->port.c_str(), &wanted, &found) == 0 && found) {
                job->address = *reinterpret_cast<const sockaddr_in*>(found->ai_addr);
                freeaddrinfo(found);
            }
            // Set after a failed look-up too, so that the caller need not wait out its patience.
            SetEvent(job->done.get());
        }))
        return std::nullopt;
    for (DWORD waited = 0; WaitForSingleObject(job->done.get(), wait_step_ms) != WAIT_OBJECT_0; waited += wait_step_ms)
        if ((stop && *stop) || stop_signal::is_set() || waited >= patience.count())
            return std::nullopt;
    return job->address;
}

} // namespace

tcp_connection::tcp_connection() : socket_(INVALID_SOCKET) {
    keep_winsock_started();
}

tcp_connection::~tcp_connection() {
    close();
}

bool tcp_connection::connect(const std::string& host, int port, milliseconds patience, stop_flag stop) {
    close();
    const std::optional<sockaddr_in> address = look_up(host, port, patience, stop);
    found_address_ = address.has_value();
    if (!address)
        return false;

    socket_ = socket(AF_INET, SOCK_STREAM, IPPROTO_TCP);
    u_long non_blocking = true;
    // This fails for INVALID_SOCKET as well, and so covers a socket that could not be made.
    if (ioctlsocket(socket_, FIONBIO, &non_blocking) != 0)
        return false;
    if (::connect(socket_, reinterpret_cast<const sockaddr*>(&*address), sizeof *address) == 0)
        return true;
    // The look-up has had a patience of its own, so with 5000 ms the whole call can take about
    // 10000.
    return would_block() && wait_for(readiness::writable, patience, stop);
}

bool tcp_connection::send(std::string_view bytes, milliseconds patience, stop_flag stop) {
    while (!bytes.empty()) {
        int sent = ::send(socket_, bytes.data(), int(bytes.size()), 0);
        // The system may take only part of the bytes; each wait for more room gets the full
        // patience again.
        if (sent > 0)
            bytes.remove_prefix(sent);
        else if (!would_block() || !wait_for(readiness::writable, patience, stop))
            return false;
    }
    return true;
}

std::optional<std::string> tcp_connection::receive(int max_bytes, milliseconds patience, stop_flag stop) {
    ended_by_peer_ = false;
    // Without a stop flag recv is tried even after a failed wait, to tell a lost connection from a
    // quiet one.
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
        // A patience of 25 ms gives steps of 10, 10 and 5; one of 0 still looks once.
        if (const outcome seen = select_once(wanted, std::min(step, patience - waited)); seen != outcome::quiet)
            return seen == outcome::ready;
        waited += step;
    } while (waited < patience);
    return false;
}

tcp_connection::outcome tcp_connection::select_once(readiness wanted, milliseconds patience) const {
    // select overwrites its sets, so they are built anew for each call.
    fd_set ready{1, {socket_}};
    fd_set failed{1, {socket_}}; // where Winsock reports a refused connection
    timeval limit{long(patience.count() / 1000), long(patience.count() % 1000 * 1000)};
    bool reading = wanted == readiness::readable;
    const int result = select(0, reading ? &ready : nullptr, reading ? nullptr : &ready, &failed, &limit);
    if (result < 0 || failed.fd_count != 0)
        return outcome::failed;
    return result > 0 ? outcome::ready : outcome::quiet;
}
