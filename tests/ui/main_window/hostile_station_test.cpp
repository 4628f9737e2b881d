// The real program against a station that sends a metadata block after every byte of its audio.
#include "tests/ui/main_window/main_window_support.h"

#include "common/core/text.h"
#include "contracts/skin_ids.h"
#include "contracts/stream_failures.h"
#include "tests/kit/imports.h"
#include "tests/kit/process.h"
#include "tests/kit/recorder.h"
#include "tests/kit/server.h"
#include "tests/plugins/input/http/icy_block.h"

#include <algorithm>
#include <atomic>
#include <cstdint>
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
    kit::process program = kit::start_player({station.url()}, kit::started::launched);
    const HWND main = kit::wait_for_window(main_class);

    const DWORD start = GetTickCount();
    double slowest_answer = 0;
    long long last_number = -1;
    std::wstring caption;
    while (caption.find(L"Last ( Radio )") == caption.npos) {
        ASSERT_LT(seconds_since(start), changing_seconds + 20) << "shows " << to_utf8(caption);
        const DWORD asked = GetTickCount();
        DWORD_PTR result;
        ASSERT_TRUE(SendMessageTimeoutW(main, WM_NULL, 0, 0, SMTO_NORMAL, 2000, &result))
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
    // The station never stops sending, so a stop that waited for it would not end.
    EXPECT_LT(stop_seconds, 2);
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

// The watcher holds the window to half a second of its own, whatever the load; this bound shows only that it does not
// wait for a list that takes seconds to come, or never comes.
constexpr double most_seconds_to_answer = 2;

// Seconds from now to the end of the process; fails the test beyond 2 s.
double seconds_to_end(kit::process& program) {
    const DWORD start = GetTickCount();
    EXPECT_EQ(WaitForSingleObject(program.handle(), 30'000), WAIT_OBJECT_0);
    const double seconds = seconds_since(start);
    EXPECT_LT(seconds, 2);
    return seconds;
}

// Seconds from a close of the main window to the end of the process; fails the test beyond 2 s.
double seconds_to_exit(kit::process& program, HWND main) {
    PostMessageW(main, WM_CLOSE, 0, 0);
    return seconds_to_end(program);
}

// The close of a list that is still being added: the box says so, and once it is answered the add is given up and the
// program ends without another close. Returns the seconds from the answer to the end.
double seconds_to_exit_after_the_box(kit::process& program, HWND main) {
    EXPECT_EQ(kit::message_shown_by([&] { PostMessageW(main, WM_CLOSE, 0, 0); }),
              L"현재 목록창에 리스트업 중입니다\n완료후 종료할 수 있습니다");
    return seconds_to_end(program);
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
    kit::process program = kit::start_player({server.url(path)}, kit::started::launched);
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
    kit::process program = kit::start_player({lists.url(L"/station.pls")}, kit::started::launched);
    const HWND main = kit::wait_for_window(main_class);

    const double slowest = slowest_answer_until(
        main, [&] { return station.connection_count() > 0; }, 30);
    std::printf("measured: while the list came, the window answered within %.3f s\n", slowest);
    EXPECT_LT(slowest, most_seconds_to_answer);
    std::printf("measured: the exit took %.3f s\n", seconds_to_exit(program, main));
}

// Neither a list server that never answers nor one that stops within its answer holds the window. A close while the
// list is awaited says that the list is still being added, gives the list up and ends the program.
TEST(main_window, answers_and_exits_while_a_list_address_never_comes) {
    for (const char* sent : {"", "HTTP/1.0 200 OK\r\nContent-Length: 100\r\n\r\n[playlist]\n"}) {
        kit::server lists(sends_then_falls_silent(sent));
        auto [program, main] = start_player_on(lists, L"/station.pls");

        const DWORD start = GetTickCount();
        const double slowest = slowest_answer_until(
            main, [&] { return seconds_since(start) > 3; }, 10);
        EXPECT_LT(slowest, most_seconds_to_answer) << sent;
        std::printf("measured: the window answered within %.3f s, and the exit took %.3f s after the box\n", slowest,
                    seconds_to_exit_after_the_box(program, main));
    }
}

// A list of list addresses, none of which ever comes. The close that gives the first up gives up the rest of the add
// with it: the add ends soon, and the program with it.
TEST(main_window, exits_while_a_list_of_slow_list_addresses_is_added) {
    kit::server never(sends_then_falls_silent(""));
    std::string listed;
    for (int each = 1; each <= 5; ++each)
        listed += to_utf8(never.url(L"/" + std::to_wstring(each) + L".pls")) + "\n";
    kit::server lists([&](kit::connection& client) {
        client.read_request();
        client.send(kit::http_response(listed, {"Content-Type: audio/x-mpegurl"}));
    });
    kit::process program = kit::start_player({lists.url(L"/stations.m3u")}, kit::started::launched);
    const HWND main = kit::wait_for_window(main_class);
    ASSERT_TRUE(kit::wait_until([&] { return never.connection_count() > 0; }));

    const double seconds = seconds_to_exit_after_the_box(program, main);
    std::printf("measured: the exit took %.3f s after the box, after %d of the 5 lists were asked for\n", seconds,
                never.connection_count());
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
    EXPECT_LT(stop_took, 2000u) << "the stop waited for the look-up, which lasts 10 s";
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

// A title that holds "';" within it, before the next field, is shown whole in the window's caption and display and in
// the row.
TEST(main_window, shows_a_station_title_that_holds_an_apostrophe_and_a_semicolon_whole) {
    const std::string audio = kit::read_file(kit::fixtures::encoded(L"mp3", kit::noise(20), {"-b:a", "128k"}));
    constexpr std::size_t interval = 8000;
    const std::string title_block = icy_block("StreamTitle='Guns';Roses - Live';StreamUrl='http://radio.example/';");
    kit::server station([&](kit::connection& client) {
        client.read_request();
        std::string sent =
            "ICY 200 OK\r\nicy-name:Radio\r\ncontent-type:audio/mpeg\r\nicy-metaint:" + std::to_string(interval) +
            "\r\n\r\n";
        for (std::size_t at = 0; at < audio.size(); at += interval)
            sent += audio.substr(at, interval) + title_block;
        for (std::size_t at = 0; at < sent.size(); at += 16'000)
            if (!client.send(sent.substr(at, 16'000)))
                return;
        client.read_to_end();
    });
    running_window window;
    window.add_record(station.url(L"/live"));
    window.press(main_control::play);

    EXPECT_TRUE(wait_for_title(window.main, L"Guns';Roses - Live ( Radio )")) << to_utf8(kit::title_of(window.main));
    EXPECT_TRUE(kit::wait_until([&] { return window.row_text(0).find(L"Guns';Roses - Live") != std::wstring::npos; }))
        << to_utf8(window.row_text(0));
    EXPECT_EQ(kit::title_of(window.main).find(L"StreamUrl"), std::wstring::npos);
    kit::pump_for(1000);
    kit::screenshot(L"station_title_with_apostrophe_main", window.main);
    kit::screenshot(L"station_title_with_apostrophe_row", window.list_window);
    window.press(main_control::stop);
}

namespace {

// A station that fails in one way, and the words that its row ends with.
struct failing_station {
    const char* name;
    std::function<void(kit::connection&)> script;
    std::wstring row;
    // An address of its own in place of the server's.
    std::function<std::wstring(const kit::server&)> address = {};
    // From the press of Play to the words.
    double most_seconds = 30;
};

std::string html_page() {
    std::string page = "<!DOCTYPE html><html><body>";
    while (page.size() < 20'000)
        page += "<p>이 방송은 지금 쉬고 있습니다</p>\n";
    return page + "</body></html>";
}

// Sends each request on to another address of the same server: the next hop, or the same address again.
std::function<void(kit::connection&)> redirects(bool to_the_same_address) {
    return [=](kit::connection& client) {
        const std::string request = client.read_request();
        const std::size_t host = request.find("Host: ") + 6;
        const std::size_t path = request.find(' ') + 1;
        const int hop = std::atoi(request.c_str() + path + 4);
        client.send("HTTP/1.0 302 Found\r\nLocation: http://" + request.substr(host, request.find('\r', host) - host) +
                    "/hop" + std::to_string(to_the_same_address ? hop : hop + 1) + "\r\n\r\n");
    };
}

// An answer that says audio of that type, and then bytes that are none, at the pace of a 128 kbit/s station while it
// lasts. A station that starts with a tag sends it first, at once.
std::function<void(kit::connection&)> sends_as(const char* content_type, std::string (*make_bytes)(),
                                               std::size_t piece = 1600, std::string (*make_tag)() = nullptr) {
    return [=](kit::connection& client) {
        const std::string bytes = make_bytes();
        client.read_request();
        client.send("ICY 200 OK\r\nicy-name:Radio\r\ncontent-type:" + std::string(content_type) + "\r\n\r\n" +
                    (make_tag ? make_tag() : ""));
        for (std::size_t at = 0; Sleep(100), client.send(bytes.substr(at % bytes.size(), piece)); at += piece) {
        }
    };
}

std::function<void(kit::connection&)> sends_as_mpeg(std::string (*make_bytes)(), std::size_t piece = 1600) {
    return sends_as("audio/mpeg", make_bytes, piece);
}

std::string noise_bytes() {
    std::string bytes(1 << 20, '\0');
    std::uint32_t state = 12345;
    for (char& byte : bytes)
        byte = static_cast<char>((state = state * 1664525 + 1013904223) >> 24);
    return bytes;
}

std::string zero_bytes() {
    return std::string(1 << 16, '\0');
}

std::string mp3_bytes() {
    return kit::read_file(kit::fixtures::mp3(kit::noise(20)));
}

// The number in four bytes, the highest first, with `bits` of it in each.
std::string number_bytes(std::size_t number, int bits) {
    std::string bytes;
    for (int shift = 3 * bits; shift >= 0; shift -= bits)
        bytes += static_cast<char>(number >> shift & ((1u << bits) - 1));
    return bytes;
}

// An ID3v2.3 tag of 200 KiB, nearly all of it a picture, whose bytes hold the sync words of MPEG frames by chance.
std::string large_tag() {
    const std::string picture = std::string("\0image/jpeg\0\x03\0", 14) + noise_bytes().substr(0, 200 << 10);
    const std::string frame = "APIC" + number_bytes(picture.size(), 8) + std::string(2, '\0') + picture;
    return std::string("ID3\x03\0\0", 6) + number_bytes(frame.size(), 7) + frame;
}

// Three seconds of a tone, as a station of that type sends it, and then bytes that are no audio.
std::string tone_of(const wchar_t* type) {
    return kit::read_file(kit::fixtures::encoded(type, kit::tone(440, 3), {"-b:a", "128k"}));
}

std::string ogg_tone() {
    return kit::read_file(kit::fixtures::ogg({}, kit::tone(440, 3)));
}

std::string then_noise(const std::string& audio) {
    return audio + noise_bytes();
}

std::string then_zeros(const std::string& audio) {
    return audio + std::string(1 << 20, '\0');
}

// A file served whole, with its length, and as fast as the connection takes it.
std::function<void(kit::connection&)> serves_file(std::string (*make_bytes)()) {
    return [make_bytes](kit::connection& client) {
        const std::string bytes = make_bytes();
        client.read_request();
        client.send(kit::http_response(bytes, {"Content-Type: audio/mpeg"}));
        client.read_to_end();
    };
}

const wchar_t* const cannot_decode = L"지원하지 않는 형식이거나 손상된 스트림입니다";

const failing_station failing_stations[] = {
    {"no_answer", [](kit::connection& client) { client.read_to_end(); }, L"서버가 응답하지 않습니다"},
    {"head_only", sends_then_falls_silent("ICY 200 OK\r\nicy-name:Radio\r\ncontent-type:audio/mpeg\r\n\r\n"),
     L"서버가 소리를 보내지 않습니다"},
    {"trickle",
     [](kit::connection& client) {
         client.read_request();
         client.send("ICY 200 OK\r\ncontent-type:audio/mpeg\r\n\r\n");
         while (Sleep(100), client.send(std::string(10, '\xFF'))) {
         }
     },
     L"서버가 소리를 너무 느리게 보냅니다"},
    {"redirects_without_end", redirects(false), L"서버가 다른 주소로 너무 여러 번 넘겼습니다"},
    {"redirect_loop", redirects(true), L"서버가 다른 주소로 너무 여러 번 넘겼습니다"},
    {"redirect_to_secure",
     [](kit::connection& client) {
         client.read_request();
         client.send("HTTP/1.0 302 Found\r\nLocation: https://127.0.0.1:1/live\r\n\r\n");
     },
     L"보안 주소(https://)는 지원하지 않습니다"},
    {"not_found",
     [](kit::connection& client) {
         client.read_request();
         client.send(kit::http_response("", {}, "404 Not Found"));
     },
     L"서버가 요청을 거절했습니다"},
    {"refused_port",
     {},
     L"접속할 수 없습니다",
     [](const kit::server&) { return L"http://127.0.0.1:" + std::to_wstring(kit::free_port()) + L"/live"; }},
    {"unknown_name",
     {},
     L"주소를 찾을 수 없습니다",
     [](const kit::server&) { return std::wstring(L"http://no-such-station.invalid/live"); }},
    {"ipv6_literal",
     {},
     L"IPv6 주소는 지원하지 않습니다",
     [](const kit::server& server) { return L"http://[::1]:" + std::to_wstring(server.port()) + L"/live"; }},
    {"html_page",
     [](kit::connection& client) {
         client.read_request();
         client.send("HTTP/1.0 200 OK\r\nContent-Type: text/html\r\n\r\n" + html_page());
         client.read_to_end();
     },
     cannot_decode},
    {"text_body",
     [](kit::connection& client) {
         client.read_request();
         std::string text;
         while (text.size() < 20'000)
             text += "This station is resting now. Please come back later.\r\n";
         client.send("HTTP/1.0 200 OK\r\nContent-Type: text/plain\r\n\r\n" + text);
         client.read_to_end();
     },
     cannot_decode},
    {"zeros_as_mpeg", sends_as_mpeg(zero_bytes), cannot_decode},
    {"noise_as_mpeg", sends_as_mpeg(noise_bytes), cannot_decode},
    {"ogg_as_mpeg", sends_as_mpeg([] { return kit::read_file(kit::fixtures::ogg({}, kit::noise(20))); }),
     cannot_decode},
    {"zeros_as_aac", sends_as("audio/aac", zero_bytes), cannot_decode},
    {"noise_as_aacp", sends_as("audio/aacp", noise_bytes), cannot_decode},
    {"mp3_as_aac", sends_as("audio/aac", mp3_bytes), cannot_decode},
    {"zeros_as_ogg", sends_as("application/ogg", zero_bytes), cannot_decode},
    {"noise_as_ogg", sends_as("audio/ogg", noise_bytes), cannot_decode},
    {"mp3_as_ogg", sends_as("application/ogg", mp3_bytes), cannot_decode},
    {"noise_as_flac", sends_as("audio/flac", noise_bytes), cannot_decode},
    {"zeros_as_wav", sends_as("audio/wav", zero_bytes), cannot_decode},
    {"noise_as_ac3", sends_as("audio/ac3", noise_bytes), cannot_decode},
    {"noise_as_musepack", sends_as("audio/musepack", noise_bytes), cannot_decode},
    // Three seconds of audio, the station's buffer and some five seconds of search, with room for a loaded machine.
    {"mp3_turns_to_noise", sends_as("audio/mpeg", [] { return then_noise(tone_of(L"mp3")); }), cannot_decode, {}, 25},
    {"mp3_turns_to_zeros", sends_as("audio/mpeg", [] { return then_zeros(tone_of(L"mp3")); }), cannot_decode, {}, 25},
    {"aac_turns_to_noise", sends_as("audio/aac", [] { return then_noise(tone_of(L"aac")); }), cannot_decode, {}, 25},
    {"aac_turns_to_zeros", sends_as("audio/aac", [] { return then_zeros(tone_of(L"aac")); }), cannot_decode, {}, 25},
    {"ogg_turns_to_noise", sends_as("application/ogg", [] { return then_noise(ogg_tone()); }), cannot_decode, {}, 25},
    {"ogg_turns_to_zeros", sends_as("application/ogg", [] { return then_zeros(ogg_tone()); }), cannot_decode, {}, 25},
    {"noise_after_a_large_tag_on_a_station", sends_as("audio/mpeg", noise_bytes, 1600, large_tag), cannot_decode},
    {"noise_after_a_large_tag_in_a_file", serves_file([] { return large_tag() + noise_bytes(); }), cannot_decode},
};

class failing_station_row : public testing::TestWithParam<failing_station> {};

void PrintTo(const failing_station& station, std::ostream* out) {
    *out << station.name;
}

} // namespace

TEST_P(failing_station_row, says_why_the_station_could_not_be_played) {
    const failing_station& station = GetParam();
    kit::server server(station.script ? station.script : [](kit::connection&) {});
    running_window window;
    window.add_record(station.address ? station.address(server) : server.url(L"/hop0"));

    const DWORD start = GetTickCount();
    window.press(main_control::play);

    // A station that fails after its title came shows the words in the place of its name.
    const auto says_why = [&] {
        const std::wstring row = window.row_text(0);
        return row == station.row || row.ends_with(L"( " + station.row + L" )");
    };
    EXPECT_TRUE(kit::wait_until(says_why, 30'000)) << to_utf8(window.row_text(0));
    const double seconds = seconds_since(start);
    std::printf("measured: the row said why after %.1f s\n", seconds);
    EXPECT_LT(seconds, station.most_seconds);
    kit::screenshot(L"station_row_" + from_utf8(station.name), window.list_window);
    EXPECT_TRUE(kit::wait_until([&] { return !window.player().is_playing(); }));
}

INSTANTIATE_TEST_SUITE_P(each_failure, failing_station_row, testing::ValuesIn(failing_stations),
                         [](const testing::TestParamInfo<failing_station>& info) { return info.param.name; });

namespace {

// A station of 32 kbit/s that sends zeros under a type of audio, which its decoder searches for some 16 s. It counts
// the bytes that it sent and its open connections.
struct searched_station {
    explicit searched_station(std::string content_type)
        : server([this, content_type](kit::connection& client) {
              ++open;
              client.read_request();
              client.send("ICY 200 OK\r\nicy-name:Radio\r\ncontent-type:" + content_type + "\r\n\r\n");
              while (Sleep(100), client.send(std::string(400, '\0')))
                  sent += 400;
              --open;
          }) {}

    // Well past the first audio that the stream awaits, and far from the end of the search.
    [[nodiscard]] bool is_searched() const {
        return kit::wait_until([&] { return sent >= 16'000; });
    }

    std::atomic<int> open = 0;
    std::atomic<std::size_t> sent = 0;
    kit::server server;
};

constexpr const char* searched_types[] = {"audio/mpeg", "audio/aac", "application/ogg"};

} // namespace

// The exit does not wait while the decoder searches a station's bytes for audio.
TEST(main_window, exits_at_once_while_the_decoder_searches_a_station_for_audio) {
    for (const char* content_type : searched_types) {
        searched_station station(content_type);
        auto [program, main] = start_player_on(station.server, L"/live");
        ASSERT_TRUE(station.is_searched()) << content_type;
        std::printf("measured: %s: the exit took %.3f s\n", content_type, seconds_to_exit(program, main));
        EXPECT_TRUE(kit::wait_until([&] { return station.open == 0; })) << content_type;
    }
}

// Stop while the decoder searches a station's bytes: the search ends at once, and the connection with it. The window
// shows no station, and the row its name, as after a stop while a station plays.
TEST(main_window, stops_at_once_while_the_decoder_searches_a_station_for_audio) {
    running_window window;
    for (const char* content_type : searched_types) {
        searched_station station(content_type);
        window.list().clear();
        window.add_record(station.server.url(L"/live"));
        window.press(main_control::play);
        ASSERT_TRUE(station.is_searched()) << content_type;
        ASSERT_TRUE(window.player().is_playing()) << content_type;

        const DWORD stopping = GetTickCount();
        window.press(main_control::stop);
        EXPECT_TRUE(kit::wait_until([&] { return !window.player().is_playing() && station.open == 0; }, 10'000))
            << content_type << ": " << station.open << " connections open";
        const double stop_seconds = seconds_since(stopping);
        std::printf("measured: %s: the stop took %.3f s\n", content_type, stop_seconds);
        EXPECT_LT(stop_seconds, 2) << content_type;
        kit::pump_for(500);
        EXPECT_EQ(kit::title_of(window.main), L"VuMo Player") << content_type;
        EXPECT_EQ(window.row_text(0), L"Radio") << content_type;
    }
}

std::string tone_mp3() {
    static const std::string bytes = kit::read_file(kit::fixtures::mp3(kit::tone(700, 30)));
    return bytes;
}

// An MP3 with 200 KiB of picture in its tag before the first frame, as a file and as a station that starts with it: the
// tag is no junk to search for the first frame, and the tone is heard.
TEST(main_window, plays_an_mp3_whose_tag_is_larger_than_the_search_for_its_first_frame) {
    const std::pair<const char*, std::function<void(kit::connection&)>> servers[] = {
        {"file", serves_file([] { return large_tag() + tone_mp3(); })},
        {"station", sends_as("audio/mpeg", tone_mp3, 16'000, large_tag)},
    };
    for (const auto& [name, script] : servers) {
        kit::server server(script);
        kit::recorder speakers;
        running_window window;
        window.add_record(server.url(L"/song.mp3"));
        window.press(main_control::play);

        const auto plays_the_tone = [&] { return std::abs(kit::dominant_frequency(speakers.next(0.5)) - 700) < 5; };
        EXPECT_TRUE(kit::wait_until(plays_the_tone, 20'000)) << name << ": " << to_utf8(window.row_text(0));
        window.press(main_control::stop);
    }
}

namespace {

// A working station of noise: it counts the requests that came, and the connections that are open.
struct counted_station {
    counted_station()
        : audio(kit::read_file(kit::fixtures::encoded(L"mp3", kit::noise(5), {"-b:a", "128k"}))),
          server([this](kit::connection& client) {
              ++open;
              if (client.read_request().empty())
                  return void(--open);
              ++requests;
              client.send("ICY 200 OK\r\nicy-name:Radio\r\ncontent-type:audio/mpeg\r\n\r\n");
              for (std::size_t at = 0; client.send(audio.substr(at % audio.size(), 16'000)); at += 16'000)
                  Sleep(100);
              --open;
          }) {}

    std::string audio;
    std::atomic<int> open = 0, requests = 0;
    kit::server server;
};

// Whether a row says that its station could not be played, in the stream's words or the player's own.
bool says_it_failed(const std::wstring& row) {
    constexpr const wchar_t* players_words[] = {
        L"파일을 열수 없거나 주소가 잘못 되었습니다", cannot_decode,
        L"출력콤포넌트를 생성할 수 없거나 해당 트랙의 오디오 형식을 출력할수 없습니다",
        L"원인을 알수 없는 재생 오류입니다"};
    return stream_failure::is_failure(row) || std::ranges::count(players_words, row) > 0;
}

} // namespace

// Next and previous, 0.4 s apart, between two stations that work: every connection carries its request, none is left
// open, and no row says that its station failed.
TEST(main_window, switches_quickly_between_two_stations_without_losing_a_connection) {
    counted_station first, second;
    running_window window;
    window.add_record(first.server.url(L"/live"));
    window.add_record(second.server.url(L"/live"));
    window.press(main_control::play);
    ASSERT_TRUE(kit::wait_until([&] { return first.requests == 1; }));

    constexpr int switches = 100;
    for (int each = 0; each < switches; ++each) {
        window.press(each % 2 ? main_control::previous : main_control::next);
        kit::pump_for(400);
        for (int row = 0; row < 2; ++row)
            ASSERT_FALSE(says_it_failed(window.row_text(row)))
                << "after " << each + 1 << " switches: " << to_utf8(window.row_text(row));
    }
    window.press(main_control::stop);
    EXPECT_TRUE(kit::wait_until([&] { return first.open + second.open == 0; }, 5000))
        << first.open + second.open << " connections stay open";
    EXPECT_EQ(first.server.connection_count() + second.server.connection_count(), first.requests + second.requests)
        << "connections without a request";
}

// Each later start hands the other station to the running player, 2.5 s apart, as a user does from the shell.
TEST(main_window, a_start_with_another_station_every_few_seconds_plays_each) {
    counted_station first, second;
    kit::process program = kit::start_player({first.server.url(L"/live")}, kit::started::launched);
    const HWND main = kit::wait_for_window(main_class);
    ASSERT_TRUE(kit::wait_until([&] { return first.requests == 1; }));
    constexpr int starts = 16;
    for (int each = 0; each < starts; ++each) {
        counted_station& next = each % 2 ? first : second;
        const int before = next.requests;
        EXPECT_EQ(kit::start_player({next.server.url(L"/live")}).wait(), 0u);
        EXPECT_TRUE(kit::wait_until([&] { return next.requests > before; }, 5000)) << "start " << each + 1;
        kit::pump_for(2500);
    }
    SendMessageW(main, WM_COMMAND, main_control::stop, 0);
    EXPECT_TRUE(kit::wait_until([&] { return first.open + second.open == 0; }, 5000))
        << first.open + second.open << " connections stay open";
    EXPECT_EQ(first.server.connection_count() + second.server.connection_count(), first.requests + second.requests)
        << "connections without a request";
    PostMessageW(main, WM_CLOSE, 0, 0);
    EXPECT_EQ(program.wait(), 0u);
}
