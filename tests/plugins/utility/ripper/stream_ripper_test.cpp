/*
 * Records from small local stations, and at the end from a real Icecast server, and compares the
 * saved audio and cue sheet with what was sent. The helpers build a stream by cutting bare MP3
 * frames at a fixed interval and putting a title block after each piece, so the expected audio is
 * known to the byte. A test opens the ripper, waits until the station closes or enough bytes have
 * come, closes the ripper and only then reads the files.
 */
#include "common/core/text.h"
#include "plugins/utility/vumo_ripper/stream_ripper.h"
#include "tests/kit/files.h"
#include "tests/kit/fixtures.h"
#include "tests/kit/icecast.h"
#include "tests/kit/judges.h"
#include "tests/kit/server.h"
#include "tests/kit/tools.h"
#include "tests/kit/wait.h"
#include "tests/plugins/input/http/icy_block.h"

#include <gmock/gmock.h>

#include <chrono>

namespace {

constexpr std::size_t interval = 1000;

std::string raw_mp3(double seconds) {
    // Without an ID3 header and a Xing frame the data is nothing but audio frames, so the saved
    // file can be compared with it directly.
    return kit::read_file(
        kit::fixtures::encoded(L"mp3", kit::tone(440, seconds), {"-id3v2_version", 0, "-write_xing", 0}));
}

// The audio cut at the interval, with a block after each piece: a title block where the map names one.
std::string with_blocks(const std::string& audio, const std::map<std::size_t, std::string>& titles) {
    std::string stream;
    // The last piece may be shorter than the interval and gets its block all the same. A block of
    // one zero byte has length zero: it says that the title has not changed.
    for (std::size_t at = 0, piece = 0; at < audio.size(); at += interval, ++piece) {
        stream += audio.substr(at, interval);
        const auto title = titles.find(piece);
        stream += title == titles.end() ? std::string(1, '\0') : icy_block("StreamTitle='" + title->second + "';");
    }
    return stream;
}

std::string icy_head(const std::string& type, const std::string& extra = "") {
    // The station's name is UTF-8 here. Tests that want a station in the code page convert the
    // whole head with to_ansi(from_utf8(...)), those that want UTF-8 send it as it is.
    return "ICY 200 OK\r\nicy-name:테스트 방송\r\nicy-metaint:" + std::to_string(interval) +
           "\r\nContent-Type: " + type + "\r\n" + extra + "\r\n";
}

TEST(stream_ripper, saves_the_audio_without_its_blocks_and_notes_each_title_where_it_began) {
    const std::string audio = raw_mp3(3.0);
    // The keys count pieces from 0, so the block of key 40 follows the 41st piece. The one after
    // it repeats the title in capitals.
    const std::string stream = with_blocks(audio, {{0, "Rock 'n' Roll"}, {40, "Second"}, {41, "SECOND"}});
    std::string request;
    kit::server station([&](kit::connection& client) {
        request = client.read_request();
        client.send(to_ansi(from_utf8(icy_head("audio/mpeg"))) + stream);
    });
    stream_ripper ripper;
    ASSERT_EQ(ripper.open(station.url(L"/live 1"), kit::temp_path(L"녹음"), true), rip_result::started);
    // Waiting for the reading to end by itself comes before close(), which would otherwise cut the
    // recording short and make the comparison of the audio fail.
    ASSERT_TRUE(kit::wait_until([&] { return !ripper.is_running(); })) << "the server's close ends the reading";
    ripper.close();

    // The space in the mount's name must go out as %20, since a bare space would end the path in
    // the request line.
    EXPECT_THAT(request, testing::StartsWith("GET /live%201 HTTP/1.0\r\nHost: 127.0.0.1\r\n"));
    EXPECT_THAT(request, testing::HasSubstr("Icy-MetaData:1\r\n"));
    EXPECT_EQ(kit::read_file(kit::temp_path(L"녹음.mp3")), audio);
    EXPECT_EQ(
        kit::run({"ffmpeg", "-v", "error", "-xerror", "-i", kit::temp_path(L"녹음.mp3"), "-f", "null", "-"}).exit_code,
        0);

    const std::string sheet = kit::read_file(kit::temp_path(L"녹음.cue"));
    EXPECT_THAT(sheet, testing::HasSubstr("  TRACK 01 AUDIO\r\n    TITLE \"Rock 'n' Roll\"\r\n    INDEX 01 00:00:00"));
    EXPECT_EQ(sheet.find("SECOND"), std::string::npos) << "a title differing only in case is not noted again";
    // The block after piece 40 comes when 41,000 bytes of audio are saved: the whole frames in them, by ffprobe.
    const std::string packets = kit::output_of(
        {"ffprobe", "-v", "error", "-show_entries", "packet=pos,size", "-of", "csv=p=0", kit::temp_path(L"녹음.mp3")});
    int whole = 0;
    // A frame counts when its position plus its size is at most 41,000. The two columns are added,
    // so their order in the output does not matter.
    for (std::string_view row : split(std::string_view(packets), '\n'))
        if (const std::size_t comma = row.find(','); comma != std::string_view::npos)
            whole +=
                std::stol(std::string(row.substr(comma + 1))) + std::stol(std::string(row.substr(0, comma))) <= 41'000;
    // A frame holds 1152 samples at 44,100 Hz. With 100 whole frames that would be 2.612 seconds,
    // and 0.612 of 75 cue frames is 45.9, cut to 45: the index would read 00:02:45.
    const double seconds = whole * 1152.0 / 44100;
    const int cue_frames = int((seconds - int(seconds)) * 75);
    EXPECT_THAT(sheet, testing::HasSubstr(
                           to_utf8(format_wide(L"  TRACK 02 AUDIO\r\n    TITLE \"Second\"\r\n    INDEX 01 00:%02d:%02d",
                                               int(seconds), cue_frames))));
}

TEST(stream_ripper, a_station_that_names_no_title_is_saved_under_its_own_name) {
    const std::string audio = raw_mp3(1.0);
    kit::server station([&](kit::connection& client) {
        client.read_request();
        // The map is empty, so each block is a single zero byte and the name in the head is the
        // only title there is.
        client.send(to_ansi(from_utf8(icy_head("audio/mpeg"))) + with_blocks(audio, {}));
    });
    stream_ripper ripper;
    ASSERT_EQ(ripper.open(station.url(), kit::temp_path(L"무제"), true), rip_result::started);
    ASSERT_TRUE(kit::wait_until([&] { return !ripper.is_running(); }));
    ripper.close();
    EXPECT_EQ(kit::read_file(kit::temp_path(L"무제.mp3")), audio);
    EXPECT_THAT(to_utf8(from_ansi(kit::read_file(kit::temp_path(L"무제.cue")))),
                testing::HasSubstr("TITLE \"테스트 방송\"\r\n    INDEX 01 00:00:00"));
}

TEST(stream_ripper, keeps_titles_sent_in_utf8_as_the_player_shows_them) {
    const std::string audio = raw_mp3(1.0);
    kit::server station([&](kit::connection& client) {
        client.read_request();
        // Head and titles go out in UTF-8 without conversion, unlike in the tests above, and the
        // ripper has to tell the two encodings apart.
        client.send(icy_head("audio/mpeg") + with_blocks(audio, {{0, "곡 0 라이브"}, {10, "별 🎵"}}));
    });
    stream_ripper ripper;
    ASSERT_EQ(ripper.open(station.url(), kit::temp_path(L"생방송"), true), rip_result::started);
    ASSERT_TRUE(kit::wait_until([&] { return !ripper.is_running(); }));
    ripper.close();

    // The code page has no 🎵, so the sheet is in UTF-8.
    const kit::cuetools::reading sheet = kit::cuetools::read(kit::temp_path(L"생방송.cue"));
    EXPECT_EQ(sheet.title, "테스트 방송");
    EXPECT_THAT(sheet.tracks, testing::ElementsAre("1|곡 0 라이브|", "2|별 🎵|"));
    EXPECT_THAT(kit::read_file(kit::temp_path(L"생방송.cue")), testing::HasSubstr("FILE \"생방송.mp3\" MP3\r\n"));
}

TEST(stream_ripper, refuses_what_it_cannot_save_and_bounds_its_redirects) {
    kit::server unknown([](kit::connection& client) {
        client.read_request();
        client.send("HTTP/1.0 200 OK\r\nContent-Type: text/html\r\n\r\n<html>");
    });
    kit::server moved([](kit::connection& client) {
        client.read_request();
        // The handler answers every request alike, so a client that follows the relative address
        // just meets the next redirect and never any audio.
        client.send("HTTP/1.0 301 Moved\r\nLocation: /x\r\n\r\n");
    });
    int hops = 0;
    std::unique_ptr<kit::server> loop;
    // The handler needs the port of the server it belongs to, so the pointer is declared first and
    // captured by reference; it is read only when a request comes.
    loop = std::make_unique<kit::server>([&](kit::connection& client) {
        client.read_request();
        ++hops;
        client.send("HTTP/1.0 302 Found\r\nLocation: http://127.0.0.1:" + std::to_string(loop->port()) +
                    "/again\r\n\r\n");
    });
    stream_ripper ripper;
    // The first three addresses are refused before any connection: a foreign scheme, a secure one
    // whatever its case, and one of more than 1100 characters.
    EXPECT_EQ(ripper.open(L"ftp://example/", kit::temp_path(L"a"), true), rip_result::bad_address);
    EXPECT_EQ(ripper.open(L"HTTPS://example/", kit::temp_path(L"a"), true), rip_result::secure_address);
    EXPECT_EQ(ripper.open(L"http://" + std::wstring(1100, L'a'), kit::temp_path(L"a"), true), rip_result::bad_address);
    EXPECT_EQ(ripper.open(unknown.url(), kit::temp_path(L"a"), true), rip_result::no_connection);
    EXPECT_EQ(ripper.open(moved.url(), kit::temp_path(L"a"), true), rip_result::no_connection);
    EXPECT_EQ(ripper.open(loop->url(), kit::temp_path(L"a"), true), rip_result::no_connection);
    // Six requests are the first one and at most five redirects after it.
    EXPECT_LE(hops, 6);
    EXPECT_TRUE(kit::names_in(kit::temp_path(L"")).empty() ||
                std::ranges::none_of(kit::names_in(kit::temp_path(L"")),
                                     [](const std::wstring& name) { return name.starts_with(L"a."); }));
}

TEST(stream_ripper, closing_ends_a_wait_for_a_silent_server_at_once_and_keeps_existing_files) {
    kit::write_file(kit::temp_path(L"조용.aac"), "mine");
    kit::server silent([](kit::connection& client) {
        client.read_request();
        // The head promises audio, but none follows, and read_to_end() holds the connection open
        // until the client leaves. The ripper is thus left waiting for data when close() is
        // called.
        client.send("ICY 200 OK\r\nContent-Type: audio/aacp\r\n\r\n");
        client.read_to_end();
    });
    stream_ripper ripper;
    ASSERT_EQ(ripper.open(silent.url(), kit::temp_path(L"조용"), false), rip_result::started);
    // The extension comes from the content type, so the head has been read by the time open()
    // returns. As that name is taken, the recording gets a number.
    EXPECT_EQ(ripper.target_path(), kit::temp_path(L"조용(1).aac"));
    const auto start = std::chrono::steady_clock::now();
    ripper.close();
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(2));
    EXPECT_EQ(kit::read_file(kit::temp_path(L"조용.aac")), "mine");
}

} // namespace

namespace {

TEST(stream_ripper, saves_a_real_icecast_mount_that_ffmpeg_decodes_with_a_track_for_each_title) {
    kit::icecast server;
    server.broadcast(kit::fixtures::encoded(L"mp3", kit::tone(440, 4.0), {"-id3v2_version", 0, "-write_xing", 0}),
                     "/live.mp3", "mp3");
    server.set_title("/live.mp3", "First Song");
    stream_ripper ripper;
    ASSERT_EQ(ripper.open(server.url("/live.mp3"), kit::temp_path(L"방송"), true), rip_result::started);
    // Enough audio must be saved under the first title before the second is set, or the sheet
    // might hold just one track.
    ASSERT_TRUE(kit::wait_until([&] { return ripper.total_bytes() > 40'000; }));
    server.set_title("/live.mp3", "Don't Stop");
    const std::int64_t at_change = ripper.total_bytes();
    // The new title reaches a listener some time after it is set, so the test lets another 60,000
    // bytes come before it closes.
    ASSERT_TRUE(kit::wait_until([&] { return ripper.total_bytes() > at_change + 60'000; }));
    ripper.close();

    const std::wstring saved = kit::temp_path(L"방송.mp3");
    // The close comes in the middle of a broadcast; with -xerror any decoding error, also one at
    // the cut end, fails the run.
    EXPECT_EQ(kit::run({"ffmpeg", "-v", "error", "-xerror", "-i", saved, "-f", "null", "-"}).exit_code, 0);
    const std::wstring sheet = from_ansi(kit::read_file(kit::temp_path(L"방송.cue")));
    EXPECT_THAT(sheet, testing::HasSubstr(L"  TRACK 01 AUDIO\r\n    TITLE \"First Song\"\r\n    INDEX 01 00:00:00"));
    EXPECT_THAT(sheet, testing::HasSubstr(L"  TRACK 02 AUDIO\r\n    TITLE \"Don't Stop\""));
    // The server goes on sending the same title, which must not start a further track.
    EXPECT_EQ(sheet.find(L"TRACK 03"), std::wstring::npos);
}

} // namespace
