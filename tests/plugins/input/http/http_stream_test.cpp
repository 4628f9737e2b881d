/*
 * Plays streams from small local servers and checks the bytes, the requests and what the player's
 * listeners are told. Each server runs a script for every connection; the test opens its address
 * and reads as a decoder would, while two listeners registered for the whole program record
 * titles, rows and buffering. The cases cover station metadata, redirects, retries, lost
 * connections, silent servers, stopping and buffer limits. Recorded titles pile up, so tests that
 * loop over cases clear them before each one.
 */
#include "common/core/config_section.h"
#include "common/core/core.h"
#include "common/core/stop_signal.h"
#include "common/core/text.h"
#include "contracts/stream.h"
#include "contracts/stream_listener.h"
#include "tests/kit/libraries.h"
#include "tests/kit/server.h"
#include "tests/kit/wait.h"
#include "tests/plugins/input/http/icy_block.h"

#include <gmock/gmock.h>
#include <random>
#include <thread>

namespace {

using testing::ElementsAre;
using testing::IsEmpty;

// Read only while no stream is open.
struct recording_listener : static_component<stream_listener> {
    explicit recording_listener(bool main) : main(main) {}
    bool is_main_player() override { return main; }
    void on_stream_title(stream_title_kind kind, const wchar_t* text, std::int64_t position) override {
        // Kind, text and audio position become one string, so a single comparison covers all three
        // and their order.
        titles.push_back(format_wide(L"%d %s @%lld", int(kind), text, position));
    }
    void on_buffering(buffering_state state, int percent) override {
        if (state == buffering_state::progress)
            last_percent = percent;
        passes_ended += state == buffering_state::finished;
    }
    void on_stream_info(const info_list& list) override {
        // Each report replaces the one before, so the tests see the last state of the stream.
        rows.clear();
        for (auto& row : list.rows())
            rows.push_back(row.name + L'=' + row.value);
    }

    bool main;
    std::vector<std::wstring> titles, rows;
    // Atomic because a test polls them while the stream is still open, unlike the titles and rows.
    std::atomic<int> last_percent = 0, passes_ended = 0;
};

recording_listener main_listener(true), mini_listener(false);
pointer_component_registrar main_record(&main_listener), mini_record(&mini_listener);

// Seeded with the size: equal sizes give equal bytes, so a server and an expectation can each call
// it. A shorter result is not the beginning of a longer one.
std::string noise(std::size_t size) {
    std::string bytes(size, '\0');
    std::ranges::generate(bytes, std::mt19937(unsigned(size)));
    return bytes;
}

const std::string ok = "HTTP/1.1 200 OK\r\n";
// What a listener hears when a server ends the connection before the end of the audio.
const std::wstring lost = L"1 연결이 끊어졌습니다 @0";

class http_stream : public testing::Test {
protected:
    static component_ptr<stream> open(const std::wstring& url) { return core::create_stream(url.c_str(), true); }

    // Reads as a decoder does. "no stream" when the address does not open.
    static std::string read_all(const std::wstring& url) {
        auto source = open(url);
        std::string bytes = source ? "" : "no stream";
        EXPECT_TRUE(!source || kit::wait_until([&] {
            char block[30'000];
            int count = source->buffering ? 0 : source->read(block, sizeof block);
            bytes.append(block, count);
            // An empty read outside buffering means that the buffer has run dry; start lets the
            // stream fill it again. Without this the loop would wait for data until it timed out.
            if (count == 0 && !source->buffering)
                source->start();
            return source->is_finished();
        }));
        return bytes;
    }

    kit::loaded_libraries libraries;
};

TEST_F(http_stream, plays_a_station_to_its_end_and_reports_its_titles_to_that_player) {
    const std::string audio = noise(20'500);
    std::string request;
    kit::server station([&](kit::connection& client) {
        request = client.read_request();
        std::string response =
            "ICY 200 OK\r\nicy-name:" + to_ansi(L"라디오") + "\r\nServer: Cast<BR>2\r\n" + "icy-metaint:500\r\n\r\n";
        // 20,500 bytes make 41 intervals, each followed by a block, which is the count of received
        // metadata below. The block after the interval starting at 1000 comes when 1,500 bytes
        // have passed, hence the title at @1500.
        for (std::size_t at = 0; at < audio.size(); at += 500)
            response += audio.substr(at, 500) + icy_block(at == 1000 ? to_ansi(L"StreamTitle='가수 - 노래';") : "");
        client.send(response);
    });

    EXPECT_TRUE(read_all(station.url(L"/live")) == audio);

    EXPECT_EQ(request, "GET /live HTTP/1.1\r\nHost: 127.0.0.1:" + std::to_string(station.port()) +
                           "\r\nRange: bytes=0\r\nAccept: */*\r\nIcy-MetaData:1\r\nUser-Agent: Vumo Player\r\n"
                           "Connection: Close\r\n\r\n");
    EXPECT_THAT(main_listener.titles, ElementsAre(L"1 라디오 @0", L"0 가수 - 노래 @1500", lost));
    // The server sent no content type, so audio/mpeg is the assumed one. Its name is cut at the
    // tag and put in lower case.
    EXPECT_THAT(main_listener.rows,
                ElementsAre(L"Address=" + station.url(L"/live"), L"Content Type=audio/mpeg", L"Server Type=Shoutcast",
                            L"Server=cast", L"Stream Title=라디오", L"MetaData Interval=500", L"Received Data=20500",
                            L"Received Metadata=41", L"Current Title=가수 - 노래"));
    // This listener denies being the main player and therefore hears no titles.
    EXPECT_THAT(mini_listener.titles, IsEmpty());
}

// Each title names the audio byte from which it holds.
TEST_F(http_stream, a_title_after_every_byte_is_told_at_most_once_for_each_piece_received) {
    const std::string audio = noise(20'000);
    kit::server station([&](kit::connection& client) {
        client.read_request();
        std::string response = "ICY 200 OK\r\nicy-metaint:1\r\n\r\n";
        for (std::size_t at = 0; at < audio.size(); ++at)
            response += audio[at] + icy_block("StreamTitle='" + std::to_string(at + 1) + "';");
        client.send(response);
    });

    EXPECT_TRUE(read_all(station.url()) == audio);

    std::vector<std::wstring> titles = main_listener.titles;
    // 680,000 bytes make about 664 pieces of 1024, well below the limit of 2,000, while one report
    // for each block would make 20,000.
    EXPECT_LT(titles.size(), audio.size() / 10) << "680,000 bytes in pieces of up to 1024, not one for each block";
    ASSERT_FALSE(titles.empty());
    EXPECT_EQ(titles.back(), lost) << "the server ended the connection";
    titles.pop_back();
    ASSERT_FALSE(titles.empty());
    EXPECT_EQ(titles.back(), L"0 20000 @20000");
    // Titles may be skipped, but one that is told must keep its own position: title n follows n
    // audio bytes, so both numbers agree.
    for (const std::wstring& title : titles) {
        // Skips the kind and the space, then takes the digits up to the next space.
        const std::wstring number = title.substr(2, title.find(L' ', 2) - 2);
        EXPECT_EQ(title, L"0 " + number + L" @" + number);
    }
    EXPECT_THAT(main_listener.rows,
                testing::IsSupersetOf({L"Received Data=20000", L"Received Metadata=20000", L"Current Title=20000"}));
}

TEST_F(http_stream, follows_a_redirect_and_asks_again_without_a_range) {
    const std::string audio = noise(600'000);
    kit::server old_server([&](kit::connection& client) {
        std::string request = client.read_request();
        // The first request carries a range and gets 416; only a plain HTTP/1.0 request without
        // one gets the audio. Hence exactly two connections.
        bool plain = request.starts_with("GET / HTTP/1.0") && request.find("Range") == request.npos;
        client.send(plain ? kit::http_response(audio) : kit::http_response("", {}, "416 Range"));
    });
    kit::server front([&](kit::connection& client) {
        client.read_request();
        client.send(kit::http_response("moved", {"Location: " + to_utf8(old_server.url())}, "302 Found"));
    });

    EXPECT_TRUE(read_all(front.url()) == audio);
    EXPECT_EQ(old_server.connection_count(), 2);
}

TEST_F(http_stream, follows_every_redirect_of_a_get) {
    const std::string audio = noise(9000);
    kit::server target([&](kit::connection& client) {
        client.read_request();
        client.send(kit::http_response(audio));
    });
    for (const char* status :
         {"301 Moved Permanently", "302 Found", "303 See Other", "307 Temporary Redirect", "308 Permanent Redirect"}) {
        kit::server front([&](kit::connection& client) {
            client.read_request();
            client.send(kit::http_response("moved", {"Location: " + to_utf8(target.url(L"/there"))}, status));
        });
        EXPECT_TRUE(read_all(front.url()) == audio) << status;
    }
    // One connection for each status: the redirected request is accepted at the first attempt.
    EXPECT_EQ(target.connection_count(), 5);
}

// Korean stations send their names and titles in UTF-8 as often as in the code page.
TEST_F(http_stream, reads_titles_in_utf8_where_they_are_and_else_in_the_code_page) {
    // 100 characters take 300 bytes in UTF-8. The limit of 256 bytes leaves 85 whole characters,
    // and the cut must neither leave half a character nor make the text pass for the code page.
    const std::wstring long_title(100, L'가');
    struct case_row {
        std::string name, title;
        std::wstring expected_name, expected_title;
    } rows[] = {
        {to_utf8(L"한국 라디오"), to_utf8(L"가수 - 노래"), L"한국 라디오", L"가수 - 노래"},
        {to_ansi(L"한국 라디오"), to_ansi(L"가수 - 노래"), L"한국 라디오", L"가수 - 노래"},
        {"Radio", to_utf8(long_title), L"Radio", long_title.substr(0, 256 / 3)},
    };
    for (const case_row& row : rows) {
        kit::server station([&](kit::connection& client) {
            client.read_request();
            client.send("ICY 200 OK\r\nicy-name:" + row.name + "\r\nicy-metaint:9000\r\n\r\n" + noise(9000) +
                        icy_block("StreamTitle='" + row.title + "';") + noise(100));
        });
        main_listener.titles.clear();
        read_all(station.url());
        EXPECT_THAT(main_listener.titles,
                    ElementsAre(L"1 " + row.expected_name + L" @0", L"0 " + row.expected_title + L" @9000", lost))
            << row.name;
    }
}

// The server ends the connection at once after what it sends.
TEST_F(http_stream, says_that_the_connection_was_lost_only_before_the_end_of_the_audio) {
    // Chunk sizes are hexadecimal: 4e20 announces 20,000 bytes, of which 9,000 come, while 2328 is
    // exactly 9,000. Without a length or chunks nothing marks the end, so a closed connection
    // always counts as lost.
    struct case_row {
        const char* name;
        std::string sent;
        bool is_lost;
    } rows[] = {
        {"live", ok + "\r\n" + noise(9000), true},
        {"before_its_length", ok + "Content-Length: 20000\r\n\r\n" + noise(9000), true},
        {"in_a_chunk", ok + "Transfer-Encoding: chunked\r\n\r\n4e20\r\n" + noise(9000), true},
        {"after_its_length", kit::http_response(noise(9000)), false},
        {"after_the_last_chunk", ok + "Transfer-Encoding: chunked\r\n\r\n2328\r\n" + noise(9000) + "\r\n0\r\n\r\n",
         false},
    };
    for (const case_row& row : rows) {
        kit::server server([&](kit::connection& client) {
            client.read_request();
            client.send(row.sent);
        });
        main_listener.titles.clear();
        EXPECT_TRUE(read_all(server.url()) == noise(9000)) << row.name;
        EXPECT_EQ(std::ranges::count(main_listener.titles, lost), row.is_lost ? 1 : 0) << row.name;
    }
}

// As a session does when it is stopped while its station is still connecting: nothing more is asked, nor told.
TEST_F(http_stream, gives_up_opening_once_its_thread_is_told_to_stop) {
    // The empty head leaves the stream waiting for an answer; the complete one leaves it waiting
    // for the first of 100 audio bytes.
    for (const char* head : {"", "HTTP/1.0 200 OK\r\nContent-Length: 100\r\n\r\n"}) {
        kit::server server([&](kit::connection& client) {
            client.read_request();
            client.send(head);
            // Keeps the connection open, so that only the stop can end the opening this early.
            client.read_to_end();
        });
        std::atomic<bool> stopped = false;
        std::atomic<DWORD> stopped_at = 0;
        std::thread stopper([&] {
            // Waits for the connection so that the stop falls into the opening and not before it.
            EXPECT_TRUE(kit::wait_until([&] { return server.connection_count() > 0; }));
            // Set before the flag, so the time is in place by the time the opening can see the
            // stop.
            stopped_at = GetTickCount();
            stopped = true;
        });
        main_listener.titles.clear();
        {
            // Holds for this thread only while the scope lasts, so the opening must run on this
            // thread and inside it.
            const stop_signal::thread_scope scope([&] { return stopped.load(); });
            EXPECT_FALSE(open(server.url())) << head;
        }
        stopper.join();
        // The unsigned difference stays right even when the tick counter wraps around.
        EXPECT_LT(GetTickCount() - stopped_at, 2000u) << head;
        // A second connection would mean that the stop was taken for a failed request and the
        // address asked again.
        EXPECT_EQ(server.connection_count(), 1) << head;
        EXPECT_THAT(main_listener.titles, IsEmpty()) << head;
    }
}

TEST_F(http_stream, buffers_up_to_the_settings) {
    // Written before the stream is opened. The unit is 1,000 bytes, so the buffer may hold
    // 200,000.
    config_section(L"vumo_stream_http.dll").write_int(L"buffer", 200);
    std::atomic<bool> send_more = false;
    kit::server station([&](kit::connection& client) {
        client.read_request();
        // Bare line feeds must do as line ends, and the content type is expected in lower case.
        // 64,000 bytes are half of the default prebuffer of 128, which gives the 50 percent
        // awaited below.
        client.send("HTTP/1.0 200 OK\nContent-Type: Audio/AACP\n\n" + noise(64'000));
        EXPECT_TRUE(kit::wait_until([&] { return send_more.load(); }));
        client.send(noise(500'000));
    });

    auto source = open(station.url());
    ASSERT_TRUE(source);
    EXPECT_EQ(source->content_type, L"audio/aacp");
    EXPECT_TRUE(kit::wait_until([] { return main_listener.last_percent == 50; }));
    EXPECT_TRUE(source->buffering);

    send_more = true;
    EXPECT_TRUE(kit::wait_until([&] { return !source->buffering && source->get_buffered() > 198'000; }));
    // The server still has far more to send, so this pause gives the stream time to overshoot its
    // limit if it would.
    kit::pump_for(100);
    EXPECT_LE(source->get_buffered(), 200'000);
    EXPECT_EQ(main_listener.passes_ended, 1);
}

struct scripted_response {
    const char* name;
    std::string sent; // before the server falls silent, with the connection open
    std::string expected;
};

// The suite takes its test names from this output, so each name may hold only letters, digits and
// underscores.
void PrintTo(const scripted_response& response, std::ostream* out) {
    *out << response.name;
}

class http_stream_against : public http_stream, public testing::WithParamInterface<scripted_response> {};

TEST_P(http_stream_against, a_server_that_falls_silent_ends) {
    kit::server server([](kit::connection& client) {
        client.read_request();
        client.send(GetParam().sent);
        // The server stays silent without closing, so the stream has to end by its own time limit.
        client.read_to_end();
    });
    EXPECT_TRUE(read_all(server.url()) == GetParam().expected);
}

// "no stream" stands for an address that did not open, so a head without audio and an error page
// both fail at opening. The announced length of 99,999,999,999 does not fit in 32 bits. The file
// of 100 bytes must play although it can never fill the prebuffer.
INSTANTIATE_TEST_SUITE_P(
    , http_stream_against,
    testing::ValuesIn(std::vector<scripted_response>{
        {"at_once", "", "no stream"},
        {"in_an_endless_head", ok + std::string(100'000, 'x'), "no stream"},
        {"after_the_head", ok + "\r\n", "no stream"},
        {"after_an_error", kit::http_response(noise(9000), {}, "404 Not Found"), "no stream"},
        {"while_live", ok + "\r\n" + noise(9000), noise(9000)},
        {"before_its_length", ok + "Content-Length: 99999999999\r\n\r\n" + noise(9000), noise(9000)},
        {"after_a_short_file", kit::http_response(noise(100)), noise(100)},
        {"after_chunks", ok + "Transfer-Encoding: chunked\r\n\r\n2328\r\n" + noise(9000) + "\r\n0\r\n\r\n",
         noise(9000)},
    }),
    testing::PrintToStringParamName());

TEST_F(http_stream, gives_up_a_loop_of_redirects) {
    // Captured by reference and filled in later, because the port is known only once the server
    // exists. It must be set before the first request arrives.
    std::string own_address;
    kit::server server([&](kit::connection& client) {
        client.read_request();
        client.send(kit::http_response("", {"Location: " + own_address}, "302 Found"));
    });
    own_address = to_utf8(server.url());

    EXPECT_FALSE(open(server.url()));
    // More than two shows that redirects were followed before giving up; the exact limit is left
    // open.
    EXPECT_GT(server.connection_count(), 2);
    EXPECT_THAT(main_listener.titles, ElementsAre(L"1 서버가 다른 주소로 너무 여러 번 넘겼습니다 @0"));
}

TEST_F(http_stream, says_why_an_address_fails_and_nothing_of_other_paths) {
    for (std::wstring path : {L"C:\\music\\missing.mp3", L"mms://127.0.0.1/", L"HTTP://127.0.0.1/"})
        EXPECT_FALSE(open(path));
    EXPECT_FALSE(open(format_wide(L"http://127.0.0.1:%d/", kit::free_port())));

    // Four attempts leave two messages: one for the scheme in capitals, which http_address
    // refuses, and one for the port where nobody listens. The file path and the mms address stay
    // silent.
    EXPECT_THAT(main_listener.titles, ElementsAre(L"1 주소형식이 잘못되었습니다 @0", L"1 접속할 수 없습니다 @0"));
}

} // namespace
