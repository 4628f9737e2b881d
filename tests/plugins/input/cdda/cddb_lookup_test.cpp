#include "tests/plugins/input/cdda/cd_fixture.h"

#include "tests/kit/desktop.h"
#include "tests/kit/screenshot.h"
#include "tests/kit/server.h"

#include <gtest/gtest.h>

#include <mutex>

namespace {

const std::string entry_lines = "# xmcd\r\n#\r\n# Track frame offsets:\r\n#\t150\r\n#\t900\r\n#\t1650\r\n#\r\n"
                                "# Disc length: 32 seconds\r\n#\r\n# Revision: 2\r\n# Submitted via: tool 1.0\r\n#\r\n"
                                "DISCID=09001e03\r\nDTITLE=Artist / Al\r\nDTITLE=bum\r\nDYEAR=2001\r\nDGENRE=Pop\r\n"
                                "TTITLE0=First\r\nTTITLE1=Second\r\nEXTD=\r\nEXTT0=\r\nEXTT1=\r\nPLAYORDER=\r\n";

// Answers as a CDDB server does over HTTP; each command's body is the row's, and an empty body is never sent.
struct cddb_server {
    std::string query;
    std::string read = "210 rock 09001e03\r\n" + entry_lines + ".\r\n";
    std::function<void()> while_reading = [] {};

    std::mutex lock;
    std::vector<std::string> requests;
    kit::server server{[this](kit::connection& client) {
        const std::string request = client.read_request();
        {
            std::lock_guard hold(lock);
            requests.push_back(request);
        }
        std::string body;
        if (request.find("cmd=sites") != std::string::npos)
            body = "210 OK\r\n127.0.0.1 http " + std::to_string(server.port()) +
                   " /~cddb/cddb.cgi N000.00 W000.00 Loopback\r\n.\r\n";
        else if (request.find("cmd=stat") != std::string::npos)
            body = "210 OK, status information follows\r\n.\r\n";
        else if (request.find("cmd=cddb+query") != std::string::npos)
            body = query;
        else if (request.find("cmd=cddb+read") != std::string::npos)
            while_reading(), body = read;
        if (body.empty())
            client.read_to_end();
        else
            client.send("HTTP/1.0 200 OK\r\nContent-Type: text/plain\r\n\r\n" + body);
    }};

    std::string request_with(std::string_view part) {
        std::lock_guard hold(lock);
        for (const std::string& request : requests)
            if (request.find(part) != std::string::npos)
                return request;
        return {};
    }
};

std::vector<list_info> list_with(cddb_server& cddb) {
    write_cdda_settings({{L"cddb", L"1"},
                         {L"cdtext", L"0"},
                         {L"cddb_server", L"127.0.0.1"},
                         {L"cddb_port", std::to_wstring(cddb.server.port())}});
    fake_cd::drive drive;
    drive.inserted = fake_cd::make_disc({10.0, 10.0, 10.0});
    started_plugin plugin({drive});
    return list_disc();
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
    const auto tracks = list_with(cddb);

    EXPECT_NE(cddb.request_with("GET /~cddb/cddb.cgi?cmd=cddb+query+09001e03+3+150+900+1650+32&hello="), "");
    EXPECT_NE(cddb.request_with("?cmd=cddb+read+rock+09001e03&hello="), "");
    ASSERT_EQ(tracks.size(), 3u);
    EXPECT_EQ(titles_of(tracks), (std::vector<std::wstring>{L"First", L"Second", L"Audio Track 03"}));
    EXPECT_EQ(tracks[0].artist, L"Artist");
    EXPECT_EQ(tracks[0].album, L"Album");
    EXPECT_EQ(tracks[0].genre, L"rock");
}

TEST(cddb_lookup, lets_the_user_choose_among_several_matches) {
    cddb_server cddb;
    cddb.query = "211 close matches\r\nrock 09001e03 One / Two\r\nnew&age 09001e03 Three / Four\r\n.\r\n";
    std::vector<list_info> tracks;
    kit::meanwhile([&] { tracks = list_with(cddb); },
                   [] {
                       HWND choice = kit::wait_for_window(L"앨범 선택");
                       kit::activate(choice);
                       kit::screenshot(L"cdda_album_choice", choice);
                       kit::press_key("Down");
                       kit::press_key("Return");
                   });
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
    const row rows[] = {
        {"no match", "202 No match for disc ID 09001e03.\r\n"},
        {"silence", ""},
        {"a malformed match", "200 rock\r\n"},
        {"an unknown status", "500 Command syntax error\r\n"},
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
        if (!answer.read.empty())
            cddb.read = answer.read;
        EXPECT_EQ(titles_of(list_with(cddb)), default_titles);
        EXPECT_NE(cddb.request_with("cmd=cddb+query"), "");
    }
}
