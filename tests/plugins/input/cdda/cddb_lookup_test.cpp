/*
 * Runs whole CDDB lookups against a small local server and checks both the requests it receives
 * and the names the tracks end up with. list_with points the settings at the server, starts the
 * plug-in with a fixed disc and lists it; the lookup happens inside that listing. Tests that need
 * a hand on a window drive it from a second function while the listing waits. Whenever a lookup
 * brings nothing, the tracks must carry the default names.
 */
#include "tests/plugins/input/cdda/cd_fixture.h"

#include "tests/kit/desktop.h"
#include "tests/kit/screenshot.h"
#include "tests/kit/wait.h"
#include "tests/plugins/input/cdda/cddb_server.h"

#include "common/core/stop_signal.h"
#include "common/core/text.h"

#include <gtest/gtest.h>

#include <cstdio>

namespace {

// The server must already be running, since its port goes into the settings. CD-Text is off, so a
// name comes from the server or is a default. The plug-in is gone when this returns, and the
// server's requests can then be examined.
std::vector<list_info> list_with(const kit::server& cddb, const wchar_t* iso = L"1") {
    write_cdda_settings({{L"cddb", L"1"},
                         {L"cdtext", L"0"},
                         {L"cddb_iso", iso},
                         {L"cddb_server", L"127.0.0.1"},
                         {L"cddb_port", std::to_wstring(cddb.port())}});
    fake_cd::drive drive;
    drive.inserted = fake_cd::make_disc({10.0, 10.0, 10.0});
    started_plugin plugin({drive});
    return list_disc();
}

std::string replace_all_bytes(std::string text, const std::string& from, const std::string& to) {
    // Searches on behind the inserted text, so a replacement that contains the searched text is
    // not replaced again. The searched text must not be empty, or the loop would not end.
    for (std::size_t at = text.find(from); at != std::string::npos; at = text.find(from, at + to.size()))
        text.replace(at, from.size(), to);
    return text;
}

std::string repeated(const std::string& text, int times) {
    std::string all;
    for (int i = 0; i < times; ++i)
        all += text;
    return all;
}

std::vector<std::wstring> titles_of(const std::vector<list_info>& tracks) {
    std::vector<std::wstring> titles;
    for (const list_info& track : tracks)
        titles.push_back(track.title);
    return titles;
}

const std::vector<std::wstring> default_titles = {L"Audio Track 01", L"Audio Track 02", L"Audio Track 03"};

} // namespace

TEST(cddb_lookup, names_the_tracks_of_the_one_disc_that_matches) {
    cddb_server cddb;
    cddb.query = "200 rock 09001e03 Artist / Album\r\n";
    cddb.while_reading = [] { kit::screenshot(L"cdda_lookup", kit::wait_for_window(L"CDDB/CDText")); };
    const auto tracks = list_with(cddb.server);

    // Ten seconds are 750 sectors, so the tracks start at 150, 900 and 1650 and the disc ends at
    // 2400, which is 32 s. The id follows from that: the starts of 2, 12 and 22 s have digit sums
    // 2 + 3 + 4 = 09, the playing time of 30 s is 001e, and there are 03 tracks.
    EXPECT_NE(cddb.request_with("GET /~cddb/cddb.cgi?cmd=cddb+query+09001e03+3+150+900+1650+32&hello="), "");
    EXPECT_NE(cddb.request_with("?cmd=cddb+read+rock+09001e03&hello="), "");
    ASSERT_EQ(tracks.size(), 3u);
    // The entry has two titles for three tracks; the third keeps its default name.
    EXPECT_EQ(titles_of(tracks), (std::vector<std::wstring>{L"First", L"Second", L"Audio Track 03"}));
    EXPECT_EQ(tracks[0].artist, L"Artist");
    EXPECT_EQ(tracks[0].album, L"Album");
    EXPECT_EQ(tracks[0].genre, L"rock");
}

TEST(cddb_lookup, lets_the_user_choose_among_several_matches) {
    cddb_server cddb;
    cddb.query = "211 close matches\r\nrock 09001e03 One / Two\r\nnew&age 09001e03 Three / Four\r\n.\r\n";
    std::vector<list_info> tracks;
    // The choice window holds up the listing until it is answered, so the keys have to come from
    // the second function.
    kit::meanwhile([&] { tracks = list_with(cddb.server); },
                   [] {
                       HWND choice = kit::wait_for_window(L"앨범 선택");
                       kit::activate(choice);
                       kit::screenshot(L"cdda_album_choice", choice);
                       // Moves from the first match to the second, which Return then takes.
                       kit::press_key("Down");
                       kit::press_key("Return");
                   });
    // The category goes into the request escaped, since a bare & would start a new parameter; the
    // track's genre shows it unescaped.
    EXPECT_NE(cddb.request_with("?cmd=cddb+read+new%26age+09001e03&hello="), "");
    ASSERT_EQ(tracks.size(), 3u);
    EXPECT_EQ(tracks[1].genre, L"new&age");
}

TEST(cddb_lookup, falls_back_to_default_names_when_the_server_fails_in_any_way) {
    struct row {
        const char* answer;
        std::string query;
        std::string read = "";
    };
    // Answers that fail at the query stand first, then entries that fail at the read. The long
    // list is 100000 lines of 21 bytes, about 2.1 million bytes. The track number 4294967295 is
    // the largest 32-bit value and the next one exceeds it, so neither may be used as an index.
    const row rows[] = {
        {"no match", "202 No match for disc ID 09001e03.\r\n"},
        {"silence", ""},
        {"a malformed match", "200 rock\r\n"},
        {"an unknown status", "500 Command syntax error\r\n"},
        {"a reply too long to be true",
         "211 close matches\r\n" + repeated("rock 09001e03 A / B\r\n", 100000) + ".\r\n"},
        {"a malformed entry", "200 rock 09001e03 A / B\r\n",
         "210 rock 09001e03\r\nTTITLE4294967295=x\r\nTTITLE99999999999=y\r\n.\r\n"},
        {"an entry without its offsets", "200 rock 09001e03 A / B\r\n",
         "210 rock 09001e03\r\n# xmcd\r\n# Disc length: 32\r\n# Submitted via: a 1\r\nDISCID=09001e03\r\n"
         "DTITLE=A / B\r\n.\r\n"},
    };
    for (const row& answer : rows) {
        SCOPED_TRACE(answer.answer);
        cddb_server cddb;
        cddb.query = answer.query;
        // Rows without an entry of their own leave the server's usual one in place.
        if (!answer.read.empty())
            cddb.read = answer.read;
        EXPECT_EQ(titles_of(list_with(cddb.server)), default_titles);
        // Without this check the default names would also pass if no lookup had been made at all.
        EXPECT_NE(cddb.request_with("cmd=cddb+query"), "");
    }
}

TEST(cddb_lookup, reads_texts_as_utf8_or_in_the_system_code_page_as_set) {
    const std::string korean_entry =
        "210 rock 09001e03\r\n" + replace_all_bytes(entry_lines, "DTITLE=bum", "DTITLE=\xEB\xB2\x94") + ".\r\n";
    // With "0" the request asks for protocol 6 and the bytes are read as UTF-8; with "1" it asks
    // for protocol 5 and they are read in the system code page.
    for (const wchar_t* iso : {L"0", L"1"}) {
        SCOPED_TRACE(iso);
        cddb_server cddb;
        cddb.query = "200 rock 09001e03 Artist / Album\r\n";
        cddb.read = korean_entry;
        const auto tracks = list_with(cddb.server, iso);
        ASSERT_EQ(tracks.size(), 3u);
        // "&proto=" is seven characters long, so the one at + 7 is the protocol's digit.
        EXPECT_EQ(cddb.request_with("&proto=")[cddb.request_with("&proto=").find("&proto=") + 7],
                  iso[0] == L'0' ? '6' : '5');
        if (iso[0] == L'0')
            EXPECT_EQ(tracks[0].album, L"Al범");
        else
            EXPECT_EQ(tracks[0].album, from_ansi("Al\xEB\xB2\x94"));
    }
}

// Servers that keep the lookup waiting: the user's cancel (as the program's close sends it to a window over the main
// one) and the exit give the lookup up at once, and a reply that trickles without end is given up by itself; the tracks
// then keep the names of the disc's own. The exit comes last, since it cannot be undone.
TEST(cddb_lookup, gives_up_a_stalling_server_at_a_cancel_an_exit_or_in_time) {
    using ending = stalling_case::ending;
    // A server that never answers and one that sends a byte at a time are different waits, and a
    // cancel must break both.
    const stalling_case cases[] = {
        {false, ending::cancel, "cancel, no answer"},
        {true, ending::cancel, "cancel, a byte at a time"},
        {true, ending::none, "a byte at a time"},
        {true, ending::exit, "exit, a byte at a time"},
    };
    for (const auto& each : cases) {
        SCOPED_TRACE(each.what);
        stalling_cddb_server cddb{.trickles = each.trickles};
        std::vector<list_info> tracks;
        bool asked = false, gone = false;
        DWORD ending_took = 0;
        kit::meanwhile([&] { tracks = list_with(cddb.server); },
                       [&] {
                           const HWND window = kit::wait_for_window(L"CDDB/CDText");
                           // Waits until the server has a connection, so that the ending meets a
                           // lookup in progress and not one that has yet to begin.
                           asked = kit::wait_until([&] { return cddb.server.connection_count() > 0; });
                           const DWORD ending_at = GetTickCount();
                           // Posted, not sent, so this side does not wait for the window to handle
                           // it and the time measured is the lookup's own.
                           if (each.end == ending::cancel)
                               PostMessageW(window, WM_COMMAND, MAKEWPARAM(IDCANCEL, BN_CLICKED), 0);
                           if (each.end == ending::exit)
                               stop_signal::close_program();
                           // The limit of 60 s is for the case without an ending, where the lookup
                           // has to give up by itself.
                           gone = kit::wait_until([&] { return !IsWindow(window); }, 60'000);
                           // Unsigned subtraction stays right even if the tick count wraps between
                           // the two readings.
                           ending_took = GetTickCount() - ending_at;
                       });
        ASSERT_TRUE(asked);
        EXPECT_TRUE(gone);
        std::printf("measured (%s): the lookup ended %lu ms after its ending began\n", each.what, ending_took);
        // A cancel or an exit must take effect within two seconds; the lookup left alone just has
        // to be gone within the wait above.
        if (each.end != ending::none) {
            EXPECT_LT(ending_took, 2000u);
        }
        EXPECT_EQ(titles_of(tracks), default_titles);
    }
}
