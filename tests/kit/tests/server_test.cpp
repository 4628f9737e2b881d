#include "tests/kit/files.h"
#include "tests/kit/icecast.h"
#include "tests/kit/judges.h"
#include "tests/kit/server.h"
#include "tests/kit/wait.h"

#include <winsock2.h>

#include <windows.h>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <atomic>
#include <fstream>
#include <regex>
#include <set>
#include <thread>

namespace {

// Stands for another test that takes a port in the moment between its choice as a free one and the server's start: it
// listens on the port of the first server settings file that the kit writes among its generated files, if it gets there
// before the server.
class port_thief {
public:
    port_thief() {
        WSADATA details;
        WSAStartup(MAKEWORD(2, 2), &details);
        for (const std::wstring& name : kit::names_in(folder_))
            old_files_.insert(name);
        watcher_ = std::jthread([this](std::stop_token stop) { watch(stop); });
    }
    ~port_thief() {
        watcher_ = {};
        if (socket_ != INVALID_SOCKET)
            closesocket(socket_);
        WSACleanup();
    }

    // 0 unless it took the port before the server did.
    int port() const { return port_; }

private:
    void watch(const std::stop_token& stop) {
        const HANDLE change = FindFirstChangeNotificationW(folder_.c_str(), FALSE,
                                                           FILE_NOTIFY_CHANGE_FILE_NAME | FILE_NOTIFY_CHANGE_SIZE |
                                                               FILE_NOTIFY_CHANGE_LAST_WRITE);
        // The timeout only lets it see the request to stop.
        while (!stop.stop_requested() && !tried_) {
            WaitForSingleObject(change, 10);
            FindNextChangeNotification(change);
            if (std::optional<int> port = port_in_new_settings())
                take(*port);
        }
        FindCloseChangeNotification(change);
    }

    std::optional<int> port_in_new_settings() const {
        static const std::regex listener("<listen-socket><port>([0-9]+)</port>");
        for (const std::wstring& name : kit::names_in(folder_)) {
            if (old_files_.contains(name))
                continue;
            // Without throwing, as this thread has nobody to tell.
            std::ifstream file((folder_ + L"\\" + name).c_str(), std::ios::binary);
            const std::string settings{std::istreambuf_iterator<char>(file), {}};
            if (std::smatch found; std::regex_search(settings, found, listener))
                return std::stoi(found[1]);
        }
        return std::nullopt;
    }

    void take(int port) {
        tried_ = true;
        socket_ = socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in address{.sin_family = AF_INET, .sin_port = htons(static_cast<u_short>(port))};
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        if (bind(socket_, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0 && listen(socket_, 1) == 0)
            port_ = port;
    }

    const std::wstring folder_ = kit::temp_folder(L"generated");
    std::set<std::wstring> old_files_;
    SOCKET socket_ = INVALID_SOCKET;
    bool tried_ = false; // belongs to `watcher_`
    std::atomic<int> port_ = 0;
    std::jthread watcher_;
};

} // namespace

TEST(kit_server, follows_its_script) {
    auto bytes = kit::to_pcm(kit::noise(1));
    kit::server server([&](kit::connection& client) {
        if (client.read_request().starts_with("GET /moved "))
            client.send(kit::http_response(bytes));
        else
            client.send(kit::http_response("", {"Location: /moved"}, "302 Found"));
    });

    EXPECT_EQ(kit::ffmpeg::decode(server.url(), {"-f", "s16le", "-ac", 2}), kit::noise(1));
    EXPECT_EQ(server.connection_count(), 2);
}

TEST(kit_server, ends_scripts_that_stall_or_send_for_ever) {
    std::optional<kit::server> server(std::in_place, [](kit::connection& client) {
        if (client.read(1) == "s")
            client.read_to_end();
        while (client.send(std::string(65536, 'x'))) {
        }
    });
    auto stalled = kit::connection::to_port(server->port()), flooded = kit::connection::to_port(server->port());
    stalled.send("s");
    flooded.send("f");
    ASSERT_EQ(flooded.read(3), "xxx");
    kit::pump_for(100);

    server.reset();

    EXPECT_EQ(stalled.read_to_end(), "");
}

TEST(kit_server, icecast_streams_a_file_with_its_title) {
    kit::icecast icecast;
    icecast.broadcast(kit::fixtures::mp3(), "/live", "mp3");

    icecast.set_title("/live", "song");

    auto listener = kit::connection::to_port(icecast.port());
    listener.send("GET /live HTTP/1.0\r\nIcy-MetaData: 1\r\n\r\n");
    EXPECT_TRUE(listener.read_until("StreamTitle='song';").ends_with("'song';"));
    auto heard = kit::ffmpeg::decode(icecast.url("/live"), {"-probesize", 4096, "-t", 0.5});
    EXPECT_NEAR(kit::dominant_frequency(heard), 440, 5);
}

TEST(kit_server, icecast_starts_on_another_port_when_its_own_is_taken_before_it_binds) {
    // When the server binds first, the thief has nothing to take, and the next round tries again.
    for (int round = 0; round < 5; ++round) {
        port_thief thief;
        kit::icecast icecast;
        if (thief.port() == 0)
            continue;
        EXPECT_NE(icecast.port(), thief.port());
        EXPECT_THAT(icecast.statistics(), testing::HasSubstr("<icestats>"));
        return;
    }
    FAIL() << "the server bound its port before another program could take it, every time";
}
