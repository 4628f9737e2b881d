// Stopping a broadcast from the cast window while the server keeps the listener monitor waiting or no longer reads
// the stream, and what the server has of the stream then.
#include "common/core/core.h"
#include "contracts/session_manager.h"
#include "session/detached_thread.h"
#include "session/session_control.h"
#include "session/session_engine.h"
#include "session/session_settings.h"
#include "tests/kit/audio.h"
#include "tests/kit/desktop.h"
#include "tests/kit/files.h"
#include "tests/kit/imports.h"
#include "tests/kit/judges.h"
#include "tests/kit/libraries.h"
#include "tests/kit/server.h"
#include "tests/kit/tools.h"
#include "tests/kit/wait.h"
#include "tests/session/cast_start.h"
#include "tests/session/message_boxes.h"
#include "tests/session/shoutcast_peer.h"

#include <gmock/gmock.h>

#include <climits>
#include <cstdio>

namespace {

// A SHOUTcast server whose source login is taken by a Python script, which gives the connection a small window and
// small segments: the source's send buffer grows with the segments that the server announces, so that it then fills
// up within seconds once the script no longer reads (Wine's sockets cannot set the segment size). The script keeps all
// that arrived after the login and writes it out once the source has closed its connection.
class stalling_peer {
public:
    // After `read_limit` bytes, the script reads no more until `stream_to_end`.
    explicit stalling_peer(int read_limit = INT_MAX)
        : status_page([](kit::connection& connection) {
              connection.read_request();
              connection.send("HTTP/1.0 200 OK\r\n\r\n<HTML><BODY>1,1,10,32,1,128,Song</BODY></HTML>");
          }),
          script_({"python3", "-c", script, status_page.port() + 1, read_limit, kit::temp_path(L"received")}) {
        listening = kit::wait_until([&] { return script_.output().starts_with("listening"); });
    }

    bool stalled() const { return script_.output().find("stalled") != std::string::npos; }

    std::string stream_to_end() {
        script_.stop("USR1");
        return kit::read_file(kit::temp_path(L"received"));
    }

    kit::server status_page;
    bool listening = false;

private:
    static constexpr const char* script = R"(
import signal, socket, sys
port, limit, out = int(sys.argv[1]), int(sys.argv[2]), sys.argv[3]
signal.pthread_sigmask(signal.SIG_BLOCK, {signal.SIGUSR1})
listener = socket.socket()
listener.setsockopt(socket.SOL_SOCKET, socket.SO_REUSEADDR, 1)
listener.setsockopt(socket.SOL_SOCKET, socket.SO_RCVBUF, 4096)
listener.setsockopt(socket.IPPROTO_TCP, socket.TCP_MAXSEG, 536)
listener.bind(("127.0.0.1", port))
listener.listen(1)
print("listening", flush=True)
source, _ = listener.accept()
login = b""
while not login.endswith(b"\n\n"):
    login += source.recv(1) or sys.exit("no login")
source.sendall(b"OK2\r\n")
stream = bytearray()
while len(stream) < limit and (piece := source.recv(4096)):
    stream += piece
if len(stream) >= limit:
    print("stalled", flush=True)
    signal.sigwait({signal.SIGUSR1})
    while piece := source.recv(65536):
        stream += piece
open(out, "wb").write(stream)
)";
    kit::background_tool script_;
};

void broadcast_to(int port) {
    settings.edit([&](session_settings& s) {
        s.cast_server_type = 2;
        s.cast_address = L"127.0.0.1";
        s.cast_port = port;
        s.cast_password = L"shout-secret";
        s.cast_mount = L"live";
        s.cast_save = true;
        s.cast.folder = kit::temp_path(L"방송");
        s.cast.file = L"사본";
    });
}

// The broadcast goes to an Icecast server there.
void log_in_at(const std::wstring& address, int port) {
    settings.edit([&](session_settings& s) {
        s.cast_server_type = 1;
        s.cast_address = address;
        s.cast_port = port;
        s.cast_password = L"secret";
        s.cast_mount = L"live";
    });
}

std::string stream_copy() {
    return kit::read_file(settings.get().cast.folder + L"\\사본.mp3");
}

// From a thread beside the window's: clicks the window's stop button and waits for the stop; false when it did not
// stop or the window failed to answer within two seconds meanwhile. The texts of the message boxes shown meanwhile go
// to `boxes`.
bool stop_answering(HWND window, std::wstring& boxes) {
    bool always_answered = true;
    kit::click(kit::point_in(window, 121, 22));
    const bool stopped = kit::wait_until([&] {
        boxes += close_message_boxes();
        DWORD_PTR result = 0;
        if (!SendMessageTimeoutW(window, WM_NULL, 0, 0, SMTO_ABORTIFHUNG, 2000, &result))
            always_answered = false;
        return !sessions().is_started();
    });
    return stopped && always_answered;
}

TEST(broadcast_stop, the_window_stops_at_once_while_the_server_never_answers_and_the_threads_still_end) {
    kit::loaded_libraries libraries{kit::stage::initialised};
    // The status page accepts, reads the request and never answers, nor closes the connection until the test ends.
    std::atomic<int> asked = 0;
    std::atomic<bool> released = false;
    shoutcast_peer peer([&](kit::connection& connection) {
        connection.read_request();
        ++asked;
        while (!released)
            Sleep(10);
    });
    ASSERT_TRUE(peer.bound);
    broadcast_to(peer.status_page.port());

    const HWND window = first_component<session_manager>()->open_cast_window();
    ASSERT_TRUE(window);
    kit::activate(window);
    kit::click(kit::point_in(window, 95, 22));
    ASSERT_TRUE(kit::wait_until([] { return sessions().is_started(); })) << take_messages();
    ASSERT_TRUE(kit::wait_until([&] { return asked > 0 && peer.streamed > 0; }));
    ASSERT_GT(detached_threads_running(), 0);

    std::wstring boxes;
    bool answered = false;
    kit::meanwhile([&] { answered = stop_answering(window, boxes); });
    EXPECT_TRUE(answered) << "the window was held up by the stop";
    EXPECT_EQ(boxes, L"");
    EXPECT_TRUE(kit::wait_until([] { return detached_threads_running() == 0; }));
    PostMessageW(window, WM_CLOSE, 0, 0);
    EXPECT_TRUE(kit::wait_until([&] { return !IsWindow(window); }));
    released = true;
}

// The server takes the login and some of the stream, and then reads no more, so that the socket fills up.
TEST(broadcast_stop, the_window_stops_at_once_while_the_server_no_longer_reads_and_says_no_error) {
    kit::loaded_libraries libraries{kit::stage::initialised};
    stalling_peer peer(20'000);
    ASSERT_TRUE(peer.listening);
    broadcast_to(peer.status_page.port());
    settings.set(&session_settings::cast_reconnect, false);

    const HWND window = first_component<session_manager>()->open_cast_window();
    ASSERT_TRUE(window);
    kit::activate(window);
    kit::click(kit::point_in(window, 95, 22));
    // The window runs on this thread, which only dispatches its messages from here on, so that a message box of the
    // window fails the test instead of holding it. The helper only keeps what it saw: a failure is told from here.
    std::wstring boxes;
    bool stalled = false, full = false, answered = false, closed = false;
    kit::meanwhile([&] {
        stalled = wait_without_boxes(boxes, [&] { return sessions().is_started() && peer.stalled(); });
        // Once the socket is full, nothing more is handed to it, where a block goes out every few milliseconds.
        std::uint64_t handed = 0;
        full = stalled && wait_without_boxes(
                              boxes,
                              [&] {
                                  const std::uint64_t before = std::exchange(handed, status.bytes_sent.load());
                                  kit::pump_for(1000);
                                  return before == handed && status.bytes_sent == handed;
                              },
                              120'000);
        if (!full)
            return;
        answered = stop_answering(window, boxes);
        // An error that the stop itself caused would show in a message box at the window's next ticks.
        kit::pump_for(1000);
        boxes += close_message_boxes();
        PostMessageW(window, WM_CLOSE, 0, 0);
        closed = wait_without_boxes(boxes, [&] { return !IsWindow(window); });
    });
    EXPECT_TRUE(stalled && full) << "the socket did not fill up";
    EXPECT_TRUE(answered) << "the window was held up by the stop";
    EXPECT_TRUE(closed);
    EXPECT_EQ(boxes, L"") << "a message box";
    if (IsWindow(window))
        DestroyWindow(window);

    // What was sent arrives whole and in order: the copy of every block that went out, and at most a piece of the
    // block that was waiting.
    const std::string received = peer.stream_to_end();
    const std::string copy = stream_copy();
    EXPECT_GE(copy.size(), 20'000u);
    EXPECT_TRUE(received.starts_with(copy)) << received.size() << " bytes received, " << copy.size() << " copied";
}

// The server takes the source's login and answers it a letter at a time, never to its end, which would keep the
// broadcast starting for an hour. Stop gives the login up at once and says only that nothing went on the air, not what
// the login given up said; a new start logs in afresh.
TEST(broadcast_stop, stop_gives_up_a_login_that_the_server_keeps_waiting) {
    kit::loaded_libraries libraries{kit::stage::initialised};
    std::atomic<int> logins = 0, given_up = 0;
    kit::server trickling([&](kit::connection& connection) {
        connection.read_request();
        ++logins;
        for (const std::string reply = "HTTP/1.0 200 OK"; connection.send(reply.substr(0, 1));)
            Sleep(100);
        ++given_up;
    });
    log_in_at(L"127.0.0.1", trickling.port());
    const HWND window = first_component<session_manager>()->open_cast_window();
    ASSERT_TRUE(window);
    kit::activate(window);
    std::wstring boxes;
    for (int login = 1; login <= 2; ++login) {
        SCOPED_TRACE(login);
        kit::click(kit::point_in(window, 95, 22));
        bool logging_in = false, ended = false;
        DWORD took = 0;
        kit::meanwhile([&] {
            logging_in = kit::wait_until([&] { return logins == login; });
            const DWORD stopping = GetTickCount();
            kit::click(kit::point_in(window, 121, 22));
            ended = kit::wait_until(
                [&] {
                    boxes += close_message_boxes();
                    return given_up == login;
                },
                10'000);
            took = GetTickCount() - stopping;
            // A text of the login given up would show in a message box at the window's next ticks.
            Sleep(1000);
            boxes += close_message_boxes();
        });
        ASSERT_TRUE(logging_in);
        std::printf("measured: the login was given up %lu ms after the stop\n", took);
        EXPECT_TRUE(ended) << "still logging in 10 s after the stop";
        EXPECT_LT(took, 2000u);
        EXPECT_FALSE(sessions().is_started());
    }
    const std::wstring nothing_aired = L"송출한 방송이 없습니다: 서버가 접속을 받기 전에 멈췄습니다\n";
    EXPECT_EQ(boxes, nothing_aired + nothing_aired);
    PostMessageW(window, WM_CLOSE, 0, 0);
    EXPECT_TRUE(kit::wait_until([&] { return !IsWindow(window); }));
}

// The server's name is still being looked up as the window goes with the program: the window does not wait for it.
TEST(broadcast_stop, the_window_goes_at_once_while_the_server_name_is_looked_up) {
    kit::loaded_libraries libraries{kit::stage::initialised};
    kit::replace_import(L"broadcast_network_test.exe", L"ws2_32.dll", "getaddrinfo",
                        reinterpret_cast<void*>(kit::slow_lookup));
    log_in_at(L"slow.example", kit::free_port());
    const HWND window = first_component<session_manager>()->open_cast_window();
    ASSERT_TRUE(window);
    kit::activate(window);
    kit::click(kit::point_in(window, 95, 22));
    ASSERT_TRUE(kit::wait_until([] { return kit::lookups_begun > 0; }));

    DWORD took = 0;
    kit::meanwhile(
        [&] {
            const DWORD closing = GetTickCount();
            DestroyWindow(window); // as the main window takes its owned windows with it
            took = GetTickCount() - closing;
        },
        [&] {
            (void)kit::wait_until([&] { return !IsWindow(window); }, 10'000);
            kit::lookups_may_end = true;
        });
    std::printf("measured: the window went in %lu ms\n", took);
    EXPECT_LT(took, 2000u) << "the window waited for the look-up";
}

TEST(broadcast_stop, a_server_that_reads_gets_the_whole_stream_to_its_end) {
    kit::loaded_libraries libraries{kit::stage::initialised};
    stalling_peer peer;
    ASSERT_TRUE(peer.listening);
    broadcast_to(peer.status_page.port());
    ASSERT_TRUE(start_cast_session()) << take_messages();
    ASSERT_TRUE(kit::wait_until([] { return status.bytes_sent > 20'000; }));
    sessions().stop();
    sessions().close();
    EXPECT_EQ(take_messages(), L"");
    const std::string received = peer.stream_to_end();
    const std::string copy = stream_copy();
    EXPECT_GT(copy.size(), 20'000u);
    EXPECT_TRUE(received == copy) << received.size() << " bytes received, " << copy.size() << " copied";
    EXPECT_GT(kit::ffmpeg::decode(settings.get().cast.folder + L"\\사본.mp3").seconds(), 1.0);
}

} // namespace
