// The real program against a station that sends a metadata block after every byte of its audio.
#include "tests/ui/main_window/main_window_support.h"

#include "common/core/text.h"
#include "contracts/skin_ids.h"
#include "tests/kit/imports.h"
#include "tests/kit/process.h"
#include "tests/kit/server.h"
#include "tests/plugins/input/http/icy_block.h"

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <functional>
#include <optional>
#include <thread>
#include <utility>

namespace {

constexpr int bytes_per_second = 320'000 / 8;

double seconds_since(DWORD start) {
    return (GetTickCount() - start) / 1000.0;
}

// The number that a title of the changing part starts with, or -1.
long long number_in(const std::wstring& caption) {
    return !caption.empty() && iswdigit(caption.front()) ? std::wcstoll(caption.c_str(), nullptr, 10) : -1;
}

} // namespace

// Each block of the first seconds names its own byte; "Last" stands in every block after them.
TEST(main_window, keeps_answering_a_station_with_a_title_after_every_byte_and_shows_the_title_heard) {
    const std::string audio = kit::read_file(kit::fixtures::encoded(L"mp3", kit::noise(30), {"-b:a", "320k"}));
    constexpr int changing_seconds = 6;
    const std::size_t changing = changing_seconds * bytes_per_second;
    kit::server station([&](kit::connection& client) {
        client.read_request();
        std::string piece = "ICY 200 OK\r\nicy-name:Radio\r\ncontent-type:audio/mpeg\r\nicy-metaint:1\r\n\r\n";
        for (std::size_t at = 0; at < audio.size(); ++at) {
            piece += audio[at] + icy_block("StreamTitle='" + (at < changing ? std::to_string(at) : "Last") + "';");
            if (piece.size() >= 65536 && !client.send(std::exchange(piece, {})))
                return;
        }
        client.send(piece);
        client.read_to_end();
    });
    kit::process program = kit::start_player({station.url()});
    const HWND main = kit::wait_for_window(main_class);

    const DWORD start = GetTickCount();
    double slowest_answer = 0;
    long long last_number = -1;
    std::wstring caption;
    while (caption.find(L"Last ( Radio )") == caption.npos) {
        ASSERT_LT(seconds_since(start), changing_seconds + 20) << "shows " << to_utf8(caption);
        const DWORD asked = GetTickCount();
        DWORD_PTR result;
        ASSERT_TRUE(SendMessageTimeoutW(main, WM_NULL, 0, 0, SMTO_NORMAL, 1000, &result))
            << "no answer after " << seconds_since(start) << " s, showing " << to_utf8(caption);
        slowest_answer = std::max(slowest_answer, seconds_since(asked));
        caption = kit::title_of(main);
        if (const long long number = number_in(caption); number >= 0) {
            EXPECT_GE(number, last_number) << "titles come in the order of their audio";
            last_number = number;
        }
        Sleep(100);
    }
    std::printf("measured: the last title came after %.1f s, in which the window answered within %.3f s\n",
                seconds_since(start), slowest_answer);
    EXPECT_GT(last_number, static_cast<long long>(changing - bytes_per_second)) << "the last title came in time";

    const DWORD stopping = GetTickCount();
    SendMessageW(main, WM_COMMAND, main_control::stop, 0);
    EXPECT_TRUE(wait_for_title(main, L"VuMo Player"));
    const double stop_seconds = seconds_since(stopping);
    const DWORD closing = GetTickCount();
    PostMessageW(main, WM_CLOSE, 0, 0);
    EXPECT_EQ(program.wait(), 0u);
    const double exit_seconds = seconds_since(closing);
    std::printf("measured: the stop took %.3f s and the exit %.3f s\n", stop_seconds, exit_seconds);
    EXPECT_LT(stop_seconds, 0.5);
    EXPECT_LT(exit_seconds, 2);
}

namespace {

// The longest that the window took to answer while `done` was false, up to a minute.
double slowest_answer_until(HWND window, const std::function<bool()>& done, double limit_seconds) {
    const DWORD start = GetTickCount();
    double slowest = 0;
    while (!done()) {
        if (seconds_since(start) > limit_seconds) {
            ADD_FAILURE() << "still waiting after " << limit_seconds << " s";
            break;
        }
        const DWORD asked = GetTickCount();
        DWORD_PTR result;
        const bool answered = SendMessageTimeoutW(window, WM_NULL, 0, 0, SMTO_NORMAL, 60'000, &result);
        slowest = std::max(slowest, seconds_since(asked));
        if (!answered) {
            ADD_FAILURE() << "no answer within a minute";
            break;
        }
        Sleep(50);
    }
    return slowest;
}

// Seconds from a close of the main window to the end of the process; fails the test beyond 2 s.
double seconds_to_exit(kit::process& program, HWND main) {
    const DWORD closing = GetTickCount();
    PostMessageW(main, WM_CLOSE, 0, 0);
    EXPECT_EQ(WaitForSingleObject(program.handle(), 30'000), WAIT_OBJECT_0);
    const double seconds = seconds_since(closing);
    EXPECT_LT(seconds, 2);
    return seconds;
}

// The script of a server that answers every request with `sent`, and then sends nothing while the connection lasts.
std::function<void(kit::connection&)> sends_then_falls_silent(std::string sent) {
    return [sent](kit::connection& client) {
        client.read_request();
        client.send(sent);
        client.read_to_end();
    };
}

// The real program, started on an address of that server, once the server has its first client.
std::pair<kit::process, HWND> start_player_on(const kit::server& server, const std::wstring& path) {
    kit::process program = kit::start_player({server.url(path)});
    const HWND main = kit::wait_for_window(main_class);
    EXPECT_TRUE(kit::wait_until([&] { return server.connection_count() > 0; }));
    return {std::move(program), main};
}

std::string pls_of(const std::wstring& station, const std::string& title) {
    return "[playlist]\nNumberOfEntries=1\nFile1=" + to_utf8(station) + "\nTitle1=" + title + "\n";
}

} // namespace

// The list comes one byte at a time; the window answers meanwhile, and plays the station once the list is whole.
TEST(main_window, takes_its_messages_while_a_list_address_trickles_in_and_then_plays_its_station) {
    kit::server station([](kit::connection& client) {
        client.read_request();
        client.read_to_end();
    });
    const std::string list = pls_of(station.url(L"/live"), "Trickle");
    kit::server lists([&](kit::connection& client) {
        client.read_request();
        client.send("HTTP/1.0 200 OK\r\nContent-Type: audio/x-scpls\r\n\r\n");
        for (char byte : list)
            if (Sleep(40); !client.send(std::string(1, byte)))
                return;
    });
    kit::process program = kit::start_player({lists.url(L"/station.pls")});
    const HWND main = kit::wait_for_window(main_class);

    const double slowest = slowest_answer_until(
        main, [&] { return station.connection_count() > 0; }, 30);
    std::printf("measured: while the list came, the window answered within %.3f s\n", slowest);
    EXPECT_LT(slowest, 0.5);
    std::printf("measured: the exit took %.3f s\n", seconds_to_exit(program, main));
}

// Neither a list server that never answers nor one that stops within its answer holds the window. A close while the
// list is awaited says that the list is still being added, and gives the list up, so that the next close ends the
// program.
TEST(main_window, answers_and_exits_while_a_list_address_never_comes) {
    for (const char* sent : {"", "HTTP/1.0 200 OK\r\nContent-Length: 100\r\n\r\n[playlist]\n"}) {
        kit::server lists(sends_then_falls_silent(sent));
        auto [program, main] = start_player_on(lists, L"/station.pls");

        const DWORD start = GetTickCount();
        const double slowest = slowest_answer_until(
            main, [&] { return seconds_since(start) > 3; }, 10);
        EXPECT_LT(slowest, 0.5) << sent;
        EXPECT_EQ(kit::message_shown_by([&] { PostMessageW(main, WM_CLOSE, 0, 0); }),
                  L"현재 목록창에 리스트업 중입니다\n완료후 종료할 수 있습니다");
        // The address, no list after all, is then played as a station.
        EXPECT_TRUE(kit::wait_until([&] { return lists.connection_count() > 1; }));
        std::printf("measured: the window answered within %.3f s, and the exit took %.3f s\n", slowest,
                    seconds_to_exit(program, main));
    }
}

// A list of list addresses, none of which ever comes. The close that gives the first up gives up the rest of the add
// with it: the add ends soon, and the next close ends the program.
TEST(main_window, exits_while_a_list_of_slow_list_addresses_is_added) {
    kit::server never(sends_then_falls_silent(""));
    std::string listed;
    for (int each = 1; each <= 5; ++each)
        listed += to_utf8(never.url(L"/" + std::to_wstring(each) + L".pls")) + "\n";
    kit::server lists([&](kit::connection& client) {
        client.read_request();
        client.send(kit::http_response(listed, {"Content-Type: audio/x-mpegurl"}));
    });
    kit::process program = kit::start_player({lists.url(L"/stations.m3u")});
    const HWND main = kit::wait_for_window(main_class);
    ASSERT_TRUE(kit::wait_until([&] { return never.connection_count() > 0; }));

    EXPECT_EQ(kit::message_shown_by([&] { PostMessageW(main, WM_CLOSE, 0, 0); }),
              L"현재 목록창에 리스트업 중입니다\n완료후 종료할 수 있습니다");
    // The add has ended when its first address, no list after all, plays as a station.
    EXPECT_TRUE(wait_for_title(main, never.url(L"/1.pls")));
    std::printf("measured: the exit took %.3f s, after %d of the 5 lists were asked for\n",
                seconds_to_exit(program, main), never.connection_count());
}

// A station that accepts and then says nothing, or sends its head and then nothing, as the player closes.
TEST(main_window, exits_at_once_while_a_station_connects_and_asks_nothing_more) {
    for (const char* sent : {"", "ICY 200 OK\r\nicy-name:Radio\r\ncontent-type:audio/mpeg\r\n\r\n"}) {
        kit::server station(sends_then_falls_silent(sent));
        auto [program, main] = start_player_on(station, L"/live");
        std::printf("measured: the exit took %.3f s\n", seconds_to_exit(program, main));
        EXPECT_EQ(station.connection_count(), 1) << sent;

        const DWORD starting = GetTickCount();
        kit::process next = kit::start_player();
        const HWND next_main = kit::wait_for_window(main_class);
        DWORD_PTR result;
        EXPECT_TRUE(SendMessageTimeoutW(next_main, WM_NULL, 0, 0, SMTO_NORMAL, 5000, &result));
        std::printf("measured: the next start answered after %.3f s\n", seconds_since(starting));
        seconds_to_exit(next, next_main);
    }
}

// The station's host name takes long to look up: neither Stop nor the exit waits for the look-up, which is left to end
// by itself.
TEST(main_window, stops_and_exits_while_a_station_name_is_looked_up) {
    std::atomic<bool> measured = false;
    std::thread releaser([&] {
        (void)kit::wait_until([&] { return measured.load(); }, 10'000);
        kit::lookups_may_end = true;
    });
    std::optional<running_window> window(std::in_place);
    kit::replace_import(L"vumo_stream_http.dll", L"ws2_32.dll", "getaddrinfo",
                        reinterpret_cast<void*>(kit::slow_lookup));
    window->add_record(L"http://slow.example/live");

    window->press(main_control::play);
    ASSERT_TRUE(kit::wait_until([] { return kit::lookups_begun == 1; }));
    const DWORD stopping = GetTickCount();
    window->press(main_control::stop);
    EXPECT_TRUE(kit::wait_until([&] { return !window->player().is_playing(); }));
    const DWORD stop_took = GetTickCount() - stopping;
    window->press(main_control::play);
    ASSERT_TRUE(kit::wait_until([] { return kit::lookups_begun == 2; }));
    const DWORD closing = GetTickCount();
    window.reset();
    const DWORD exit_took = GetTickCount() - closing;
    measured = true;
    releaser.join();
    std::printf("measured: the stop took %lu ms, the exit %lu ms\n", stop_took, exit_took);
    EXPECT_LT(stop_took, 500u);
    EXPECT_LT(exit_took, 2000u);
}

// The station ends the connection in the middle of its stream; the row says so.
TEST(main_window, says_in_the_row_that_a_station_dropped_its_connection) {
    const std::string audio = kit::read_file(kit::fixtures::encoded(L"mp3", kit::noise(2), {"-b:a", "128k"}));
    kit::server station([&](kit::connection& client) {
        client.read_request();
        client.send("ICY 200 OK\r\nicy-name:Radio\r\ncontent-type:audio/mpeg\r\n\r\n" + audio);
    });
    running_window window;
    window.add_record(station.url(L"/live"));

    window.press(main_control::play);

    EXPECT_TRUE(kit::wait_until([&] { return window.row_text(0).find(L"연결이 끊어졌습니다") != std::wstring::npos; }))
        << to_utf8(window.row_text(0));
}
