// The internal server under load: a minute of stream to a hundred loopback listeners, one of which never reads.
#include "bench/support/benchmark.h"
#include "session/cast_server/cast_server.h"

#include <winsock2.h>

#include <windows.h>

#include <psapi.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <optional>
#include <string_view>
#include <thread>
#include <vector>

namespace {

constexpr int listener_count = 100;
constexpr int seconds = 60;
constexpr std::size_t bytes_per_second = 64 * 1024;

// Byte n of the stream is n mod 251, so that a listener can tell a lost byte from the next one.
char stream_byte(std::uint64_t position) {
    return static_cast<char>(position % 251);
}

SOCKET connect_to(int port) {
    const SOCKET connection = socket(AF_INET, SOCK_STREAM, IPPROTO_TCP);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_port = htons(static_cast<u_short>(port));
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    connect(connection, reinterpret_cast<const sockaddr*>(&address), sizeof address);
    return connection;
}

void send_text(SOCKET connection, const std::string& text) {
    ::send(connection, text.data(), static_cast<int>(text.size()), 0);
}

// Reads up to and with the blank line of a reply head.
void skip_head(SOCKET connection) {
    std::string head;
    char letter;
    while (!head.ends_with("\r\n\r\n") && recv(connection, &letter, 1, 0) == 1)
        head += letter;
}

std::size_t private_bytes() {
    PROCESS_MEMORY_COUNTERS_EX counters{};
    GetProcessMemoryInfo(GetCurrentProcess(), reinterpret_cast<PROCESS_MEMORY_COUNTERS*>(&counters), sizeof counters);
    return counters.WorkingSetSize;
}

BENCHMARK(a_hundred_listeners_and_a_stalled_one) {
    cast_server server({.hostname = "127.0.0.1", .source_password = "secret", .port = 0, .clients = listener_count});
    server.start();
    const int port = server.port();

    const SOCKET source = connect_to(port);
    send_text(source, "SOURCE /live.mp3 HTTP/1.0\r\nAuthorization: Basic c291cmNlOnNlY3JldA==\r\n"
                      "Content-Type: audio/mpeg\r\n\r\n");
    skip_head(source);

    std::atomic<std::uint64_t> sent = 0;
    std::atomic<bool> streaming = true;
    std::vector<std::uint64_t> received(listener_count, 0), lost(listener_count, 0);
    std::vector<std::thread> listeners;
    std::vector<SOCKET> connections;
    for (int index = 0; index < listener_count; ++index) {
        connections.push_back(connect_to(port));
        send_text(connections.back(), "GET /live.mp3 HTTP/1.0\r\n\r\n");
    }
    // The last one asks and then reads nothing.
    for (int index = 0; index + 1 < listener_count; ++index)
        listeners.emplace_back([&, index] {
            const SOCKET connection = connections[index];
            skip_head(connection);
            std::optional<std::uint64_t> position;
            char buffer[4096];
            while (true) {
                const int count = recv(connection, buffer, sizeof buffer, 0);
                if (count <= 0)
                    return;
                const std::string_view bytes(buffer, count);
                for (const char byte : bytes) {
                    if (!position)
                        position = static_cast<unsigned char>(byte);
                    else if (byte != stream_byte(++*position))
                        ++lost[index];
                }
                received[index] += bytes.size();
            }
        });

    while (server.listener_count() < listener_count)
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    const std::size_t memory_before = private_bytes();
    const auto start = std::chrono::steady_clock::now();
    std::string block(bytes_per_second / 10, '\0');
    for (int tenth = 0; tenth < seconds * 10; ++tenth) {
        for (auto& byte : block)
            byte = stream_byte(sent++);
        send_text(source, block);
        std::this_thread::sleep_until(start + std::chrono::milliseconds(100 * (tenth + 1)));
    }
    const std::size_t memory_after = private_bytes();
    std::this_thread::sleep_for(std::chrono::milliseconds(500));
    const int listening = server.listener_count();
    closesocket(source);
    for (const SOCKET connection : connections)
        shutdown(connection, SD_BOTH);
    streaming = false;
    for (auto& reader : listeners)
        reader.join();
    server.stop();
    for (const SOCKET connection : connections)
        closesocket(connection);

    const auto least = *std::min_element(received.begin(), received.end() - 1);
    std::uint64_t all_lost = 0;
    for (const auto count : lost)
        all_lost += count;
    std::printf("  listeners at the end %d of %d (the stalled one dropped), bytes lost or out of order %llu\n",
                listening, listener_count, static_cast<unsigned long long>(all_lost));
    bench::report("least that a reading listener got, of the stream sent", double(least), double(sent), 0, "B");
    bench::report("working set after a minute, against the start", double(memory_after), double(memory_before), 1.5,
                  "B");
}

} // namespace
