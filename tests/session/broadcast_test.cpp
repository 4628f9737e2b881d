// Broadcasting the main player's music to a real Icecast server, judged by ffmpeg as a listener and by the server's
// own statistics.
#include "common/core/core.h"
#include "contracts/play_manager.h"
#include "contracts/session_manager.h"
#include "session/session_control.h"
#include "session/session_engine.h"
#include "session/session_settings.h"
#include "session/session_sink.h"
#include "tests/kit/audio.h"
#include "tests/kit/desktop.h"
#include "tests/kit/files.h"
#include "tests/kit/fixtures.h"
#include "tests/kit/icecast.h"
#include "tests/kit/judges.h"
#include "tests/kit/libraries.h"
#include "tests/kit/screenshot.h"
#include "tests/kit/server.h"
#include "tests/kit/wait.h"
#include "tests/session/cast_start.h"
#include "tests/session/message_boxes.h"
#include "tests/session/shoutcast_peer.h"

#include <winsock2.h>

#include <gmock/gmock.h>

#include <atomic>
#include <cstdio>
#include <functional>
#include <optional>
#include <thread>

namespace {

// A sink beside the engine that, once armed, reports a title from its start, as a player's tap does when the engine
// takes its first sound, and keeps the titles that reach it.
class title_witness final : public static_component<session_sink> {
public:
    void open_source() override {}
    // Runs inside the start of the session, so the title goes out while start_cast_session is
    // still waiting for its result.
    void start() override {
        if (armed)
            sessions().send_title(L"Sunrise");
    }
    void pause(bool) override {}
    void stop() override {}
    void send_title(const wchar_t* text) override { titles.push_back(text); }
    void close() override {}

    // Off unless a test turns it on: the registrar puts this one object among the components for
    // the whole program, so it is present in the other tests too.
    bool armed = false;
    // Outlives a single test, so a test that compares it has to empty it first.
    std::vector<std::wstring> titles;
};
static_component_registrar<title_witness> witness;

// Fixture that points the settings at a local Icecast server. SetUp runs after the members are
// built, so its edits come after the libraries have been initialised. Tests that need another kind
// of server, port or password change just those settings and keep the station name and the rest.
class broadcast : public testing::Test {
protected:
    void SetUp() override {
        cast_to(server);
        settings.edit([&](session_settings& s) {
            s.cast_name = L"VuMo Test FM";
            s.cast.folder = kit::temp_path(L"방송");
        });
    }

    // Puts a known sound and title into the main player: 441 is the frequency and "Sunrise" the
    // title that tests look for at the far end. The return type has to stay void, because the
    // ASSERT macros return without a value.
    void play_tone() {
        std::vector<list_info> tracks;
        ASSERT_TRUE(core::add_file(kit::fixtures::named(L"Sunrise.wav", kit::fixtures::wav(kit::tone(441, 60))).c_str(),
                                   tracks));
        auto& player = *core::get_player(true);
        player.play(tracks.at(0));
        // A position past 0.3 shows that playback is really advancing, so a session started next
        // finds music to take.
        ASSERT_TRUE(kit::wait_until([&] { return player.get_position() > 0.3; }));
    }

    // Declared before the libraries, so it is built first and destroyed last: the libraries are
    // gone before the server they talk to.
    kit::icecast server;
    kit::loaded_libraries libraries{kit::stage::initialised};
};

TEST_F(broadcast, listeners_hear_the_music_and_see_the_station_and_title) {
    play_tone();
    ASSERT_TRUE(start_cast_session()) << take_messages();
    // The title reaches the server some time after the start, hence the polling. Seeing it also
    // proves that the source is connected before ffmpeg asks for the mount.
    ASSERT_TRUE(kit::wait_until([&] {
        const auto statistics = server.statistics();
        return statistics.find("Sunrise") != std::string::npos;
    })) << server.statistics();

    // A live stream has no end, so the -t option makes ffmpeg stop after three seconds.
    const auto heard = kit::ffmpeg::decode(server.url("/live.mp3"), {"-t", "3"});
    EXPECT_GT(heard.seconds(), 2.5);
    // Leaves out the first half second and the tail, where a decoder may still be settling or cut
    // short. The tolerance of 3 accepts 438 to 444.
    EXPECT_NEAR(kit::dominant_frequency(heard.between(0.5, 2.5)), 441, 3);
    EXPECT_THAT(server.statistics(), testing::HasSubstr("VuMo Test FM"));
    EXPECT_GT(status.bytes_sent.load(), 0u);

    sessions().stop();
    sessions().close();
    // start_cast_session emptied the list just before starting, so this covers the start, the
    // broadcast and the close.
    EXPECT_EQ(take_messages(), L"");
}

TEST_F(broadcast, a_title_reported_while_the_session_starts_reaches_the_sinks) {
    witness.get_component()->titles.clear();
    witness.get_component()->armed = true;
    const bool started = start_cast_session();
    // Disarmed before the assertion, which may leave the test; otherwise a failed start would
    // leave the witness reporting titles in later tests.
    witness.get_component()->armed = false;
    ASSERT_TRUE(started) << take_messages();
    // Comparing the whole list also catches a title that is delivered twice.
    EXPECT_EQ(witness.get_component()->titles, std::vector<std::wstring>{L"Sunrise"});
    sessions().stop();
    sessions().close();
}

TEST_F(broadcast, a_wrong_password_is_refused_with_the_message) {
    // Address, port and mount stay as SetUp left them, so the password is the one reason for a
    // refusal.
    settings.set(&session_settings::cast_password, L"wrong");
    EXPECT_FALSE(start_cast_session());
    EXPECT_EQ(take_messages(), L"서버를 열수 없습니다\n방송 설정을 다시 확인하십시오");
    // start_cast_session opens the session before it tries to start it, so a failed start still
    // leaves one to close.
    sessions().close();
}

TEST_F(broadcast, the_copy_holds_the_stream_and_a_second_one_keeps_the_first) {
    settings.edit([&](session_settings& s) {
        s.cast_save = true;
        s.cast.file = L"저녁 방송";
    });
    // Both rounds use the same file name, so the second finds it taken and has to choose another.
    for (int round = 0; round < 2; ++round) {
        ASSERT_TRUE(start_cast_session()) << take_messages();
        // Lets enough of the stream through for the copy to pass the length check at the end.
        ASSERT_TRUE(kit::wait_until([] { return status.bytes_sent > 20'000; }));
        sessions().stop();
        sessions().close();
    }
    // The "(2)" name is expected first because a space (0x20) compares below a full stop (0x2E).
    // Equality also means that no further file is left in the folder.
    EXPECT_EQ(kit::names_in(settings.get().cast.folder),
              (std::vector<std::wstring>{L"저녁 방송 (2).mp3", L"저녁 방송.mp3"}));
    // Decodes the copy of the first round after the second has ended, to show that it still holds
    // playable sound.
    EXPECT_GT(kit::ffmpeg::decode(settings.get().cast.folder + L"\\저녁 방송.mp3").seconds(), 0.5);
}

TEST_F(broadcast, the_internal_server_feeds_listeners_refuses_a_wrong_password_and_ends_on_stop) {
    settings.edit([&](session_settings& s) {
        // Type 0 selects the program's own server, in place of the Icecast server of the fixture
        // (type 1). It gets a free port of its own, so the two don't compete for one.
        s.cast_server_type = 0;
        s.cast_port = kit::free_port();
        s.cast_password = L"internal-secret";
    });
    kit::ship_internal_server_settings();
    play_tone();
    ASSERT_TRUE(start_cast_session()) << take_messages();

    const std::wstring url = L"http://127.0.0.1:" + std::to_wstring(settings.get().cast_port) + L"/live.mp3";
    const auto heard = kit::ffmpeg::decode(url, {"-t", "3"});
    EXPECT_GT(heard.seconds(), 2.5);
    EXPECT_NEAR(kit::dominant_frequency(heard.between(0.5, 2.5)), 441, 3);

    // A second source asks for another mount while the broadcast runs, so the 401 answers its
    // credentials and not a mount that is already taken.
    auto intruder = kit::connection::to_port(settings.get().cast_port);
    intruder.send("SOURCE /other.mp3 HTTP/1.0\r\nAuthorization: Basic c291cmNlOndyb25n\r\n\r\n");
    EXPECT_THAT(intruder.read_request(), testing::StartsWith("HTTP/1.0 401"));

    sessions().stop();
    sessions().close();
    // With the session closed, the server's window has to be gone and its port must no longer
    // accept connections.
    EXPECT_FALSE(FindWindowW(L"VuMo Cast Server", L"VuMo Cast Server"));
    EXPECT_FALSE(kit::connection::to_port(settings.get().cast_port).is_open());
    // The password from the settings has to arrive in the server's configuration file.
    EXPECT_EQ(kit::xmllint::xpath(kit::program_path(L"icecast.xml"), "string(//source-password)"), "internal-secret");
}

TEST_F(broadcast, the_cast_window_starts_sends_a_typed_title_and_stops) {
    play_tone();
    const auto manager = first_component<session_manager>();
    const HWND window = manager->open_cast_window();
    ASSERT_TRUE(window);
    // The cast window and the record window exclude each other: while one is open, the other is
    // refused.
    EXPECT_FALSE(manager->open_record_window());
    kit::activate(window);
    kit::screenshot(L"cast_window_idle", window);

    // The window is worked by position, so a change of its layout means changing these points:
    // (95, 22) starts, (100, 308) is the title field, (248, 308) sends it, (121, 22) stops and
    // (279, 17) closes.
    kit::click(kit::point_in(window, 95, 22));
    ASSERT_TRUE(kit::wait_until([] { return sessions().is_started(); }));
    ASSERT_TRUE(kit::wait_until([&] { return server.statistics().find("Sunrise") != std::string::npos; }));
    kit::click(kit::point_in(window, 100, 308));
    kit::type_text("Live from the studio");
    kit::click(kit::point_in(window, 248, 308));
    ASSERT_TRUE(kit::wait_until([&] { return server.statistics().find("Live from the studio") != std::string::npos; }))
        << server.statistics();
    ASSERT_TRUE(kit::wait_until([] { return status.bytes_sent > 30'000; }));
    kit::pump_for(300);
    kit::screenshot(L"cast_window_broadcasting", window);

    kit::click(kit::point_in(window, 121, 22));
    ASSERT_TRUE(kit::wait_until([] { return !sessions().is_started(); }));
    kit::click(kit::point_in(window, 279, 17));
    ASSERT_TRUE(kit::wait_until([&] { return !IsWindow(window); }));
    // The typed title alone is remembered; "Sunrise", which came from the player, must not appear
    // here.
    EXPECT_EQ(settings.get().cast_metas, std::vector<std::wstring>{L"Live from the studio"});
}

TEST_F(broadcast, a_dropped_connection_is_made_again_from_the_window) {
    // Atomic because the server's handler counts while the test reads it, and declared before the
    // server because the handler refers to it.
    std::atomic<int> logins = 0;
    kit::server flaky([&](kit::connection& connection) {
        const std::string request = connection.read_request();
        connection.send("HTTP/1.0 200 OK\r\n\r\n");
        // Requests other than a source login get the same answer but aren't counted, so they can't
        // pass for a reconnection.
        if (!request.starts_with("SOURCE"))
            return;
        // The first source loses its connection after a few kilobytes; the next one may stay.
        if (++logins == 1)
            connection.read(20'000);
        else
            connection.read_to_end();
    });
    settings.set(&session_settings::cast_port, flaky.port());
    const HWND window = first_component<session_manager>()->open_cast_window();
    ASSERT_TRUE(window);
    kit::activate(window);
    kit::click(kit::point_in(window, 95, 22));
    // A reconnection that failed would say so in a message box of the window, which runs on this thread.
    std::wstring boxes;
    bool reconnected = false;
    // Both conditions are needed: is_started() alone already holds for the first connection, and a
    // second login alone doesn't show that the session took it up.
    kit::meanwhile(
        [&] { reconnected = wait_without_boxes(boxes, [&] { return logins >= 2 && sessions().is_started(); }); });
    EXPECT_TRUE(reconnected) << boxes;
    PostMessageW(window, WM_CLOSE, 0, 0);
    ASSERT_TRUE(kit::wait_until([&] { return !IsWindow(window); }));
}

// A server that never answers the login, one that answers with a header that never ends, a letter each half second,
// and a port where none listens: the window answers meanwhile, and the login ends within its bound and says why.
TEST_F(broadcast, the_window_answers_while_a_server_keeps_the_login_waiting_and_the_login_ends_in_time) {
    struct login_server {
        const char* name;
        std::function<void(kit::connection&)> script; // none for a port where nothing listens
        // The reason expected as the last line of the message box; the lines before it are the
        // same for each server.
        const wchar_t* why;
    };
    const login_server servers[] = {
        {"silent", [](kit::connection& connection) { connection.read_to_end(); },
         L"서버가 10초 안에 로그인에 답하지 않았습니다"},
        {"endless header",
         [](kit::connection& connection) {
             connection.read_request();
             // The 28 characters of the header and 1000 of padding would take 514 seconds, and no
             // blank line ever ends them. As a byte arrives each half second, a time limit on
             // single reads would never run out; a limit on the whole login does. The script ends
             // when a send fails.
             for (const char letter : std::string("HTTP/1.0 200 OK\r\nX-Padding: ") + std::string(1000, 'x'))
                 if (Sleep(500); !connection.send(std::string(1, letter)))
                     return;
         },
         L"서버가 10초 안에 로그인에 답하지 않았습니다"},
        {"refused port", {}, L"서버에 접속할 수 없습니다"},
    };
    for (const auto& [name, script, why] : servers) {
        SCOPED_TRACE(name);
        // Stays empty for the refused port, whose row has no script. Built anew in each round, so
        // no connection count carries over.
        std::optional<kit::server> peer;
        if (script)
            peer.emplace(script);
        settings.set(&session_settings::cast_port, peer ? peer->port() : kit::free_port());
        const HWND window = first_component<session_manager>()->open_cast_window();
        ASSERT_TRUE(window);
        kit::activate(window);
        bool answered = false;
        bool started_meanwhile = true;
        std::wstring failure;
        DWORD began = 0, ended = 0;
        kit::meanwhile([&] { kit::click(kit::point_in(window, 95, 22)); },
                       [&] {
                           began = GetTickCount();
                           if (peer) {
                               ASSERT_TRUE(kit::wait_until([&] { return peer->connection_count() > 0; }));
                               // Restarts the clock once the server has the connection, so the
                               // measured time is that of the login and not of the click before
                               // it.
                               began = GetTickCount();
                           }
                           DWORD_PTR result = 0;
                           // WM_NULL does nothing, so a reply within two seconds shows only that
                           // the window's thread is still handling messages.
                           answered = SendMessageTimeoutW(window, WM_NULL, 0, 0, SMTO_ABORTIFHUNG, 2000, &result) != 0;
                           started_meanwhile = sessions().is_started();
                           // The cast window itself is left out, since the match goes by title.
                           const HWND box = kit::wait_for_window(
                               [&](HWND each) { return each != window && kit::title_of(each) == L"VuMo Player"; });
                           ended = GetTickCount();
                           wchar_t text[512] = {};
                           // 0xFFFF is the control id of the text in a message box.
                           GetDlgItemTextW(box, 0xFFFF, text, 512);
                           failure = text;
                           // Closes the box, which would otherwise keep the click from finishing.
                           PostMessageW(box, WM_COMMAND, IDOK, 0);
                       });
        std::printf("measured: the login to the %s server ended after %.1f s\n", name, (ended - began) / 1000.0);
        EXPECT_TRUE(answered);
        EXPECT_FALSE(started_meanwhile);
        EXPECT_EQ(failure,
                  std::wstring(L"방송을 시작하지 못했습니다: 서버를 열수 없습니다\n방송 설정을 다시 확인하십시오\n") +
                      why);
        // The login may take 10 seconds; two more allow for showing and finding the box. The
        // unsigned difference stays right even if the tick count wraps in between.
        EXPECT_LT(ended - began, 12'000u);
        EXPECT_FALSE(sessions().is_started());
        PostMessageW(window, WM_CLOSE, 0, 0);
        ASSERT_TRUE(kit::wait_until([&] { return !IsWindow(window); }));
    }
}

TEST_F(broadcast, a_shoutcast_server_takes_the_icy_login_and_shows_its_listeners) {
    shoutcast_peer peer;
    ASSERT_TRUE(peer.bound);
    settings.edit([&](session_settings& s) {
        s.cast_server_type = 2;
        // The settings get the port of the peer's status page, not a separate one for the stream.
        s.cast_port = peer.status_page.port();
        s.cast_password = L"shout-secret";
    });
    ASSERT_TRUE(start_cast_session()) << take_messages();
    EXPECT_TRUE(kit::wait_until([] { return status.listener_count == 3; }));
    EXPECT_TRUE(kit::wait_until([&] { return peer.streamed > 10'000; }));
    sessions().stop();
    sessions().close();
    // Pins the order and the line endings of the login: the password alone on the first line, then
    // the headers, with the station name from SetUp.
    EXPECT_THAT(peer.login, testing::StartsWith("shout-secret\ncontent-type:audio/mpeg\r\nicy-name:VuMo Test FM\n"));
}

} // namespace
