// The source client against scripted servers that keep what it sends, and its frame senders against ffmpeg's frames.
#include "session/source_client/frame_sender.h"
#include "session/source_client/source_client.h"
#include "tests/kit/audio.h"
#include "tests/kit/files.h"
#include "tests/kit/fixtures.h"
#include "tests/kit/icecast.h"
#include "tests/kit/judges.h"
#include "tests/kit/server.h"
#include "tests/kit/wait.h"

#include <windows.h>

#include <gmock/gmock.h>

#include <functional>
#include <mutex>
#include <thread>
#include <tuple>

namespace {

using testing::HasSubstr;

// A server that answers each connection's request with `reply` and keeps what arrived.
struct scripted_peer {
    explicit scripted_peer(std::string reply_text, std::string_view end = "\r\n\r\n")
        : reply(std::move(reply_text)), server([this, end = std::string(end)](kit::connection& connection) {
              std::string request = connection.read_until(end);
              connection.send(reply);
              request += connection.read_to_end();
              std::lock_guard hold(lock);
              received.push_back(request);
          }) {}

    std::vector<std::string> requests() {
        std::lock_guard hold(lock);
        return received;
    }

    std::string reply;
    std::mutex lock;
    std::vector<std::string> received;
    kit::server server;
};

std::unique_ptr<source_client> client_for(int port, int protocol = protocol_http) {
    auto client = create_source_client();
    set_host(*client, "127.0.0.1");
    set_port(*client, port);
    set_password(*client, "hackme");
    set_mount(*client, "live");
    set_protocol(*client, protocol);
    set_format(*client, format_mpeg);
    return client;
}

TEST(source_client, setters_keep_what_the_login_needs) {
    auto client = create_source_client();
    EXPECT_EQ(set_mount(*client, "live"), 0);
    EXPECT_EQ(client->mount, "/live");
    set_mount(*client, "/live");
    EXPECT_EQ(client->mount, "/live");
    set_port(*client, 70000);
    EXPECT_EQ(client->port, 4464);
    EXPECT_EQ(set_protocol(*client, 1), source_unsupported);
    EXPECT_EQ(set_format(*client, 8), source_unsupported);
    EXPECT_EQ(set_public(*client, 2), source_bad_arguments);
    EXPECT_EQ(source_open(*client), source_bad_arguments) << "no password";
    EXPECT_STREQ(error_text(client.get()), "Nonsensical arguments");
    EXPECT_STREQ(error_text(nullptr), "Invalid source client");
}

TEST(source_client, the_http_login_follows_the_status_line) {
    const std::pair<const char*, int> replies[] = {
        {"HTTP/1.0 200 OK\r\n\r\n", source_ok},
        {"HTTP/1.0 401 Unauthorized\r\n\r\n", source_login_failed},
        {"HTTP/1.0 200\r\n\r\n", source_login_failed},
    };
    for (const auto& [reply, expected] : replies) {
        scripted_peer peer(reply);
        auto client = client_for(peer.server.port());
        EXPECT_EQ(source_open(*client), expected) << reply;
        source_close(*client);
        client.reset();
        ASSERT_TRUE(kit::wait_until([&] { return peer.requests().size() == 1; }));
        if (expected == source_ok) {
            const std::string request = peer.requests()[0];
            EXPECT_THAT(request, testing::StartsWith("SOURCE /live HTTP/1.0\r\n"));
            EXPECT_THAT(request, HasSubstr("Authorization: Basic c291cmNlOmhhY2ttZQ==\r\n"));
            EXPECT_THAT(request, HasSubstr("ice-name: no name\r\nice-public: 0\r\nUser-Agent: VuMo Cast\r\n"));
            EXPECT_THAT(request, HasSubstr("Content-Type: audio/mpeg\r\n\r\n"));
        }
    }
}

TEST(source_client, the_icy_login_goes_to_the_next_port_and_wants_ok) {
    const std::pair<const char*, int> replies[] = {{"OK2\r\n", source_ok}, {"invalid password\r\n", -3}};
    for (const auto& [reply, expected] : replies) {
        scripted_peer peer(reply, "\n\n");
        auto client = client_for(peer.server.port() - 1, protocol_icy);
        EXPECT_EQ(source_open(*client), expected) << reply;
        source_close(*client);
        client.reset();
        ASSERT_TRUE(kit::wait_until([&] { return peer.requests().size() == 1; }));
        EXPECT_THAT(peer.requests()[0], testing::StartsWith("hackme\ncontent-type:audio/mpeg\r\nicy-name:unnamed\n"));
        EXPECT_THAT(peer.requests()[0], HasSubstr("icy-pub:0\nicy-genre:icecast\nicy-br:0\n\n"));
    }
}

TEST(source_client, the_icy_login_announces_only_the_homepage_that_was_set) {
    for (const char* homepage : {"", "http://radio.example/"}) {
        scripted_peer peer("OK2\r\n", "\n\n");
        auto client = client_for(peer.server.port() - 1, protocol_icy);
        if (*homepage)
            set_url(*client, homepage);
        ASSERT_EQ(source_open(*client), source_ok);
        source_close(*client);
        client.reset();
        ASSERT_TRUE(kit::wait_until([&] { return peer.requests().size() == 1; }));
        EXPECT_THAT(peer.requests()[0], HasSubstr("\nicy-url:" + std::string(homepage) + "\nicy-irc:\n"));
    }
}

TEST(source_client, a_title_update_is_encoded_and_cannot_add_a_header) {
    scripted_peer peer("HTTP/1.0 200 OK\r\n\r\n");
    auto client = client_for(peer.server.port());
    key_value_list fields;
    fields.set("song", "A & B\r\nX-Evil: 1");
    EXPECT_EQ(update_metadata(*client, fields), 0);
    ASSERT_TRUE(kit::wait_until([&] { return peer.requests().size() == 1; }));
    EXPECT_THAT(
        peer.requests()[0],
        testing::StartsWith("GET /admin/metadata?mode=updinfo&mount=%2flive&song=A%20%26%20B%0d%0aX%2dEvil%3a%201 "
                            "HTTP/1.0\r\nUser-Agent: VuMo Cast\r\nAuthorization: Basic "));
}

// However slowly the server answers, the whole login ends within its bound and says that it timed out.
TEST(source_client, a_login_that_the_server_keeps_waiting_ends_in_time) {
    const auto trickles = [](std::string end_of_login, std::string start) {
        return [=](kit::connection& connection) {
            connection.read_until(end_of_login);
            for (const char letter : start + std::string(1000, 'x'))
                if (Sleep(500); !connection.send(std::string(1, letter)))
                    return;
        };
    };
    const std::tuple<const char*, int, std::function<void(kit::connection&)>> servers[] = {
        {"silent", protocol_http, [](kit::connection& connection) { connection.read_to_end(); }},
        {"endless header", protocol_http, trickles("\r\n\r\n", "HTTP/1.0 200 OK\r\nX-Padding: ")},
        {"endless ICY line", protocol_icy, trickles("\n\n", "")},
    };
    for (const auto& [name, protocol, script] : servers) {
        kit::server peer(script);
        auto client = client_for(protocol == protocol_icy ? peer.port() - 1 : peer.port(), protocol);
        const DWORD began = GetTickCount();
        EXPECT_EQ(source_open(*client), source_timed_out) << name;
        const DWORD took = GetTickCount() - began;
        EXPECT_STREQ(error_text(client.get()), "Timed out") << name;
        EXPECT_GE(took, 9'500u) << name;
        EXPECT_LT(took, 13'000u) << name;
    }
}

TEST(listener_monitor, reads_the_count_from_the_first_field_of_the_status_page_body) {
    const std::pair<const char*, std::optional<int>> replies[] = {
        {"HTTP/1.0 200 OK\r\n\r\n<html><body>3,1,10,32,3,128,Song</body></html>", 3},
        {"ICY 200 OK\r\n\r\n<HTML><BODY>12</BODY></HTML>", 12},
        {"HTTP/1.0 401 Unauthorized\r\n\r\n<html><body>3,1</body></html>", std::nullopt},
        {"HTTP/1.0 200 OK\r\n\r\n<html><body></body></html>", std::nullopt},
        {"HTTP/1.0 200 OK\r\n\r\nno page at all", std::nullopt},
    };
    for (const auto& [reply, count] : replies)
        EXPECT_EQ(shoutcast_listeners(reply), count) << reply;
}

// What a frame sender writes of a stream given to it in blocks of `block` bytes, and the media time it counted.
struct sent {
    std::string bytes;
    std::uint64_t microseconds;
};

sent through_sender(int format, const std::string& stream, std::size_t block) {
    scripted_peer peer("HTTP/1.0 200 OK\r\n\r\n");
    auto client = client_for(peer.server.port());
    set_format(*client, format);
    EXPECT_EQ(source_open(*client), 0);
    for (std::size_t at = 0; at < stream.size(); at += block)
        EXPECT_EQ(source_send(*client, stream.data() + at, static_cast<int>(std::min(block, stream.size() - at))), 0);
    const std::uint64_t counted = client->sent_time;
    source_close(*client);
    EXPECT_TRUE(kit::wait_until([&] { return peer.requests().size() == 1; }));
    const std::string request = peer.requests().at(0);
    return {request.substr(request.find("\r\n\r\n") + 4), counted};
}

TEST(frame_sender, drops_what_lies_between_frames_and_counts_whole_frames) {
    const std::string mp3 = kit::read_file(
        kit::fixtures::encoded(L"mp3", kit::tone(440, 1), {"-write_xing", "0", "-id3v2_version", "0", "-b:a", "128k"}));
    const std::string garbage = "no frame here, just text";
    for (const std::size_t block : {7u, 1000u, 100000u}) {
        const auto result = through_sender(format_mpeg, garbage + mp3, block);
        EXPECT_EQ(result.bytes, mp3) << block;
        // Every frame of 1152 samples at 44100 Hz lasts 26122 microseconds.
        EXPECT_EQ(result.microseconds % 26122, 0u) << block;
        EXPECT_NEAR(result.microseconds / 1e6, 1.0, 0.06) << block;
    }
}

TEST(frame_sender, counts_adts_frames_split_anywhere) {
    const std::string aac = kit::read_file(kit::fixtures::encoded(L"aac", kit::tone(440, 1), {"-f", "adts"}));
    for (const std::size_t block : {5u, 333u, 100000u}) {
        const auto result = through_sender(format_aac, aac, block);
        EXPECT_EQ(result.bytes, aac) << block;
        EXPECT_EQ(result.microseconds % 23219, 0u) << block;
    }
}

TEST(frame_sender, a_short_block_alone_goes_out_as_it_is) {
    EXPECT_EQ(through_sender(format_mpeg, "abc", 3).bytes, "abc");
}

double seconds_of(const std::wstring& file) {
    return std::stod(kit::ffmpeg::probe(file, "format=duration"));
}

// Two chained logical streams, each with a title of its own.
TEST(ogg_sender, sends_whole_pages_only_and_counts_the_audio_of_each_chained_stream) {
    const std::wstring first = kit::fixtures::ogg({{"TITLE", "First"}}, kit::tone(440, 2));
    const std::wstring second = kit::fixtures::ogg({{"TITLE", "Second"}}, kit::tone(660, 3));
    const std::string chained = kit::read_file(first) + kit::read_file(second);
    const double expected = seconds_of(first) + seconds_of(second);
    for (const std::size_t block : {1u, 4000u, 1000000u}) {
        const auto result = through_sender(format_ogg, "not a page" + chained + "trailing", block);
        EXPECT_EQ(result.bytes, chained) << block;
        // The last packet of each stream is counted whole, where the file ends it early: at most one block each.
        EXPECT_NEAR(result.microseconds / 1e6, expected, 0.05) << block;
    }
}

TEST(ogg_sender, a_real_server_passes_the_stream_to_a_listener_with_the_title_of_the_stream) {
    kit::icecast server;
    const std::string stream = kit::read_file(kit::fixtures::ogg({{"TITLE", "Morning"}}, kit::tone(440, 30)));
    auto client = create_source_client();
    set_host(*client, "127.0.0.1");
    set_port(*client, server.port());
    set_password(*client, kit::icecast::password);
    set_mount(*client, "/live.ogg");
    set_format(*client, format_ogg);
    ASSERT_EQ(source_open(*client), 0) << error_text(client.get());
    std::atomic<bool> sending = true;
    std::thread sender([&] {
        for (std::size_t at = 0; sending && at < stream.size(); at += 4096) {
            if (source_send(*client, stream.data() + at,
                            static_cast<int>(std::min<std::size_t>(4096, stream.size() - at))))
                return;
            source_sync(*client);
        }
    });
    EXPECT_TRUE(kit::wait_until([&] {
        return server.statistics().find("<title>Morning</title>") != std::string::npos;
    })) << server.statistics();
    const kit::sound heard = kit::ffmpeg::decode(server.url("/live.ogg"), {"-t", "3"});
    sending = false;
    sender.join();
    source_close(*client);
    EXPECT_GT(heard.seconds(), 2.5);
    EXPECT_NEAR(kit::dominant_frequency(heard.between(0.5, 2.5)), 440, 3);
}

} // namespace
