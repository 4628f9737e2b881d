// The internal broadcast server, vumo_cast.exe, among clients that mean it harm: damaged, oversized and slow requests
// and sources, listeners that never read, and more connections than it serves. It stays up, bounded in memory, and
// goes on feeding its listeners.
#include "common/core/handles.h"
#include "common/core/text.h"
#include "tests/kit/files.h"
#include "tests/kit/process.h"
#include "tests/kit/server.h"
#include "tests/kit/wait.h"
#include "tests/stress/mutation.h"
#include "tests/stress/run_length.h"

#include <windows.h>

#include <gtest/gtest.h>
#include <psapi.h>
#include <tlhelp32.h>

#include <atomic>
#include <list>
#include <memory>
#include <mutex>
#include <optional>
#include <random>
#include <thread>

namespace {

constexpr UINT alive_message = WM_USER + 51, quit_message = WM_USER + 52, listeners_message = WM_USER + 53;
constexpr int most_listeners = 4;
const std::string source_login = "SOURCE /live.mp3 HTTP/1.0\r\nAuthorization: Basic c291cmNlOmhhY2ttZQ==\r\n"
                                 "Content-Type: audio/mpeg\r\nice-name: 방송\r\n\r\n";
const std::string listen_request = "GET /live.mp3 HTTP/1.0\r\nIcy-MetaData: 1\r\n\r\n";

// Requests of every kind, each of which the server must answer or drop without harm.
const std::string odd_requests[] = {
    "\r\n\r\n",
    "GET\r\n\r\n",
    "GET  \r\n\r\n",
    "GET /live.mp3\r\n\r\n",
    "\0\0\0\0\r\n\r\n",
    "DELETE /live.mp3 HTTP/1.0\r\n\r\n",
    "GET /admin/metadata?mode=updinfo&mount=/live.mp3&song=%zz%4&song=%\r\n\r\n",
    "GET /admin/metadata?mode=updinfo&mount=/live.mp3&song=a%27b HTTP/1.0\r\nAuthorization: Basic "
    "c291cmNlOmhhY2ttZQ==\r\n\r\n",
    "GET /admin/metadata?mount=/live.mp3&song=" + std::string(8000, '\'') +
        " HTTP/1.0\r\nAuthorization: Basic c291cmNlOmhhY2ttZQ==\r\n\r\n",
    "GET /admin/metadata?mount HTTP/1.0\r\nAuthorization: Basic\r\n\r\n",
    "SOURCE /live.mp3 HTTP/1.0\r\nAuthorization: Basic c291cmNlOndyb25n\r\n\r\n" + std::string(100000, 'x'),
    source_login + std::string(100000, '\xFF'),
    "PUT /other.mp3 HTTP/1.1\r\nAuthorization: Basic c291cmNlOmhhY2ttZQ==\r\nContent-Type: " + std::string(6000, 'a') +
        "\r\n\r\n",
    "GET /live.mp3?" + std::string(8100, '%') + " HTTP/1.0\r\n\r\n",
    "GET /live.mp3 HTTP/1.0\r\nIcy-MetaData:\r\nIcy-MetaData: 1\n\n",
    "GET /live.mp3 HTTP/1.0\r\nX-Long: " + std::string(1 << 20, 'a'),
    std::string(1 << 20, '\n'),
};

class abused_server : public testing::Test {
protected:
    // Another program may take the free port before the server does, which its window then answers as not running.
    void SetUp() override {
        constexpr int attempts = 5;
        for (int attempt = 0; attempt < attempts; ++attempt) {
            port = kit::free_port();
            kit::write_file(kit::program_path(L"icecast.xml"),
                            "<icecast><hostname>127.0.0.1</hostname><limits><clients>" +
                                std::to_string(most_listeners) +
                                "</clients></limits><authentication><source-password>hackme</source-password>"
                                "</authentication><listen-socket><port>" +
                                std::to_string(port) + "</port></listen-socket></icecast>");
            server.emplace(L"vumo_cast.exe");
            ASSERT_TRUE(kit::wait_until([&] { return (window = FindWindowW(L"VuMo Cast Server", nullptr)); }))
                << "the server shows no window";
            if (SendMessageW(window, alive_message, 0, 0) == 1)
                return;
            PostMessageW(window, quit_message, 0, 0);
            ASSERT_EQ(server->wait(), 0u);
            window = nullptr;
        }
        FAIL() << "the server took none of " << attempts << " free ports";
    }

    void TearDown() override {
        on_air = false;
        {
            std::lock_guard locked(lock);
            closing = true;
            for (auto& each : held)
                each->shut_down();
        }
        for (std::thread& each : helpers)
            each.join();
        if (window && !server->exit_code()) {
            PostMessageW(window, quit_message, 0, 0);
            EXPECT_EQ(server->wait(), 0u) << "the server ends when asked";
        }
    }

    // Feeds the stream until the test ends, logging in again whenever the server lets it go.
    void keep_a_source_on_air() {
        helpers.emplace_back([this] {
            const std::string block(4000, '\x55');
            while (on_air) {
                const auto source = hold();
                if (source->send(source_login) && source->read_request().starts_with("HTTP/1.0 200"))
                    while (on_air && source->send(block))
                        Sleep(5);
                release(source);
                Sleep(10);
            }
        });
        ASSERT_TRUE(kit::wait_until([&] { return serves_a_listener(); }));
    }

    // True when a new listener is taken in and hears a good part of the stream.
    bool serves_a_listener() {
        auto listener = kit::connection::to_port(port);
        return listener.send(listen_request) && listener.read_request().starts_with("HTTP/1.0 200") &&
               listener.read(100'000).size() == 100'000;
    }

    // A connection that TearDown ends, so that no helper waits on it for ever.
    std::shared_ptr<kit::connection> hold() {
        std::shared_ptr<kit::connection> shared(new kit::connection(kit::connection::to_port(port)));
        std::lock_guard locked(lock);
        // A helper that connects while TearDown shuts the others must not wait on its connection either.
        if (closing)
            shared->shut_down();
        held.push_back(shared);
        return shared;
    }

    void release(const std::shared_ptr<kit::connection>& connection) {
        std::lock_guard locked(lock);
        held.remove(connection);
    }

    int listeners() const { return int(SendMessageW(window, listeners_message, 0, 0)); }

    PROCESS_MEMORY_COUNTERS memory() const {
        PROCESS_MEMORY_COUNTERS counters{};
        GetProcessMemoryInfo(server->handle(), &counters, sizeof counters);
        return counters;
    }

    int threads() const {
        const unique_handle snapshot(CreateToolhelp32Snapshot(TH32CS_SNAPTHREAD, 0));
        THREADENTRY32 thread{.dwSize = sizeof thread};
        int count = 0;
        for (bool more = Thread32First(snapshot.get(), &thread); more; more = Thread32Next(snapshot.get(), &thread))
            count += thread.th32OwnerProcessID == server->id();
        return count;
    }

    void expect_still_up() {
        ASSERT_FALSE(server->exit_code()) << "the server has ended";
        EXPECT_EQ(SendMessageW(window, alive_message, 0, 0), 1);
    }

    int port = 0;
    std::optional<kit::process> server;
    HWND window = nullptr;
    std::atomic<bool> on_air = true;
    std::mutex lock;
    std::list<std::shared_ptr<kit::connection>> held;
    bool closing = false;
    std::vector<std::thread> helpers;
    std::mt19937 random{stress_seed()};
};

TEST_F(abused_server, answers_damaged_and_oversized_requests_and_serves_the_rest) {
    keep_a_source_on_air();
    const std::size_t start_kb = memory().PagefileUsage >> 10;
    const int rounds = short_or_long(3, 300);
    for (int round = 0; round < rounds; ++round) {
        for (const std::string& request : odd_requests) {
            auto client = kit::connection::to_port(port);
            const std::string sent = round == 0 ? request : mutated(request, random);
            client.send(sent);
            client.shut_down();
        }
        ASSERT_NO_FATAL_FAILURE(expect_still_up()) << round;
    }
    EXPECT_TRUE(serves_a_listener());
    const std::size_t peak_kb = memory().PeakPagefileUsage >> 10;
    std::printf("measured: %d rounds of %zu requests; %zu KiB at the start, at most %zu KiB\n", rounds,
                std::size(odd_requests), start_kb, peak_kb);
    EXPECT_LT(peak_kb, start_kb + (64 << 10));
}

TEST_F(abused_server, drops_a_request_that_trickles_in) {
    constexpr int byte_ms = 100, longest_request_ms = 5000;
    auto slow = kit::connection::to_port(port);
    const std::string request = "GET /live.mp3 HTTP/1.0\r\nX-Slow: " + std::string(8000, 'x');
    std::size_t sent = 0;
    const DWORD start = GetTickCount();
    while (sent < request.size() && slow.send(request.substr(sent, 1))) {
        ++sent;
        Sleep(byte_ms);
        // The server shuts the connection; the send after the next notices.
        if (GetTickCount() - start > 4 * longest_request_ms)
            break;
    }
    std::printf("measured: the server took %zu bytes in %lu ms\n", sent, GetTickCount() - start);
    EXPECT_LT(GetTickCount() - start, DWORD(2 * longest_request_ms)) << "a request is bounded in time";
}

TEST_F(abused_server, outlasts_more_connections_than_it_serves_and_listeners_that_never_read) {
    keep_a_source_on_air();
    const std::size_t start_kb = memory().PagefileUsage >> 10;
    const int start_threads = threads();
    const int idle_count = short_or_long(200, 1500);
    std::vector<std::shared_ptr<kit::connection>> idle;
    for (int count = 0; count < idle_count; ++count)
        idle.push_back(hold());
    // They leave one place free, and are dropped once they have fallen far enough behind.
    for (int count = 0; count < most_listeners - 1; ++count) {
        auto deaf = hold();
        deaf->send(listen_request);
        idle.push_back(deaf);
    }
    int most_threads = 0;
    for (int round = 0; round < short_or_long(2, 20); ++round) {
        most_threads = std::max(most_threads, threads());
        ASSERT_NO_FATAL_FAILURE(expect_still_up());
        // The last round's listener holds the free place until the server has seen it go.
        EXPECT_TRUE(kit::wait_until([&] { return listeners() < most_listeners; })) << round;
        EXPECT_TRUE(serves_a_listener()) << round;
    }
    const std::size_t peak_kb = memory().PeakPagefileUsage >> 10;
    EXPECT_TRUE(kit::wait_until([&] { return listeners() == 0; })) << listeners() << " listeners that never read";
    for (auto& each : idle)
        each->shut_down();
    idle.clear();
    EXPECT_TRUE(kit::wait_until([&] { return threads() <= start_threads + 2; })) << threads();
    EXPECT_TRUE(serves_a_listener());
    std::printf("measured: %d idle connections; %d threads at the start, at most %d; %zu KiB at the start, at most "
                "%zu KiB\n",
                idle_count, start_threads, most_threads, start_kb, peak_kb);
    EXPECT_LT(peak_kb, start_kb + (64 << 10));
}

TEST_F(abused_server, lets_no_listener_wait_for_a_source_that_has_gone) {
    std::atomic<int> logins = 0;
    helpers.emplace_back([&] {
        for (; on_air && logins < short_or_long(50, 2000); ++logins) {
            const auto source = hold();
            if (source->send(source_login) && source->read_request().starts_with("HTTP/1.0 200"))
                source->send(std::string(logins % 300, '\x55'));
            release(source);
        }
    });
    std::atomic<int> heard = 0;
    for (int count = 0; count < 8; ++count)
        helpers.emplace_back([&] {
            while (on_air && logins < short_or_long(50, 2000)) {
                const auto listener = hold();
                if (listener->send(listen_request) && listener->read_request().starts_with("HTTP/1.0 200")) {
                    listener->read_to_end();
                    ++heard;
                }
                release(listener);
            }
        });
    ASSERT_TRUE(kit::wait_until([&] { return logins >= short_or_long(50, 2000); }, 10 * kit::patience_ms));
    EXPECT_TRUE(kit::wait_until([&] { return listeners() == 0; })) << listeners() << " listeners wait for nothing";
    std::printf("measured: %d logins of a source, %d listeners let go\n", logins.load(), heard.load());
}

} // namespace
