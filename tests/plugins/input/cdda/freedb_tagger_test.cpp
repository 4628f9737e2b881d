/*
 * Drives the freedb tagger's window through its messages, against a CDDB server on loopback, and
 * reads the written tags back with mutagen. Each test sets up its server first and then a
 * tagger_desk, which writes the server's port into the settings, starts the plugin, fills a
 * playlist with mp3 files and opens the window through the menu. A command that ends in a message
 * box does not return until the box is answered, so those tests run a second function beside it.
 */
#include "tests/plugins/input/cdda/cd_fixture.h"

#include "common/core/config_section.h"
#include "common/core/core.h"
#include "common/core/stop_signal.h"
#include "contracts/menu_group.h"
#include "contracts/play_manager.h"
#include "contracts/playlist.h"
#include "plugins/input/cdda/resource.h"
#include "tests/kit/desktop.h"
#include "tests/kit/files.h"
#include "tests/kit/fixtures.h"
#include "tests/kit/judges.h"
#include "tests/kit/screenshot.h"
#include "tests/kit/wait.h"
#include "tests/plugins/input/cdda/cddb_server.h"

#include <gmock/gmock.h>

#include <commctrl.h>

#include <algorithm>
#include <atomic>
#include <cstdio>

namespace {

struct tagger_desk {
    // The rows after the files are `more`, which the playlist never sees.
    explicit tagger_desk(const kit::server& cddb, int files = 3, std::vector<list_info> more = {}) {
        write_cdda_settings({{L"cddb_server", L"127.0.0.1"}, {L"cddb_port", std::to_wstring(cddb.port())}});
        plugin = std::make_unique<started_plugin>(std::vector<fake_cd::drive>{});
        play_manager& player = *core::get_player(true);
        list = player.add_playlist(L"앨범", true);
        for (int i = 0; i < files; ++i) {
            paths.push_back(kit::fixtures::named(format(i), kit::fixtures::mp3(kit::noise(1.0 + i, unsigned(i + 1)))));
            list->add(paths.back().c_str());
        }
        auto menu =
            find_component<menu_group>([](menu_group& group) { return group.get_name() == std::wstring(L"FreeDB"); });
        const wchar_t* caption = nullptr;
        menu->get_caption(0, &caption);
        EXPECT_STREQ(caption, L"태그 관리|freedb");
        std::vector<list_info*> selection = list->get_entries();
        // The rows move into a member first, because the selection only points at them and the
        // window outlives this constructor.
        for (list_info& row : more_rows = std::move(more))
            selection.push_back(&row);
        menu->execute(0, selection);
        window = kit::wait_for_window(L"freedb");
        // Asking again while the window is open must not make a second one, which the count below
        // checks.
        menu->execute(0, list->get_entries());
        EXPECT_EQ(
            std::ranges::count(kit::visible_windows(GetCurrentProcessId()), std::wstring(L"freedb"), kit::title_of), 1);
    }

    static std::wstring format(int i) { return L"곡 " + std::to_wstring(i + 1) + L".mp3"; }

    // Sent and not posted: it returns once the window has handled the command, so a test can look
    // at the lists right after.
    void command(int id) { SendMessageW(window, WM_COMMAND, MAKEWPARAM(id, BN_CLICKED), 0); }
    HWND files() const { return GetDlgItem(window, IDC_FREEDB_FILES); }
    HWND tracks() const { return GetDlgItem(window, IDC_FREEDB_TRACKS); }

    std::unique_ptr<started_plugin> plugin;
    playlist* list = nullptr;
    std::vector<std::wstring> paths;
    std::vector<list_info> more_rows;
    HWND window = nullptr;
};

// Gives the first value under that name, or an empty text when the file has no such field.
std::string field(const std::wstring& file, const std::string& name) {
    for (const auto& [key, value] : kit::mutagen::fields(file))
        if (key == name)
            return value;
    return "";
}

void press_return_on_box(HWND owner, const wchar_t* picture = nullptr) {
    // A message box is a dialog, of the class #32770, and is owned by the tagger's window. Asking
    // for both keeps another window from being taken for it.
    HWND box = kit::wait_for_window([&](HWND candidate) {
        return GetWindow(candidate, GW_OWNER) == owner && kit::class_of(candidate) == L"#32770";
    });
    kit::activate(box);
    if (picture)
        kit::screenshot(picture, box);
    kit::press_key("Return");
}

} // namespace

TEST(freedb_tagger, writes_the_album_into_the_selected_files_and_reports_those_it_cannot_write) {
    cddb_server cddb;
    cddb.query = "200 rock 09001e03 Artist / Album\r\n";
    tagger_desk desk(cddb.server);
    // The third file stays selected but cannot be written, so it is the one for the report.
    SetFileAttributesW(desk.paths[2].c_str(), FILE_ATTRIBUTE_READONLY);

    desk.command(IDC_FREEDB_FETCH);
    // The files as the tracks of a disc: each starts where the one before ends, two seconds in.
    std::string toc = "+" + std::to_string(desk.paths.size());
    int frames = 0;
    // With lengths of exactly 1, 2 and 3 seconds the offsets would be 150, 225 and 375 and the
    // whole 600 / 75 = 8 seconds, so the request would hold +3+150+225+375+8. The sum is cut to
    // whole frames after each file, not once at the end.
    for (int i = 0; i < desk.list->count(); ++i) {
        toc += "+" + std::to_string(frames + 150);
        frames = int(frames + desk.list->entry_at(i)->length * 75);
    }
    toc += "+" + std::to_string((frames + 150) / 75) + "&hello=";
    EXPECT_NE(cddb.request_with(toc), "") << toc;
    ASSERT_EQ(ListView_GetItemCount(desk.tracks()), 3);
    ASSERT_EQ(ListView_GetItemCount(desk.files()), 3);
    kit::activate(desk.window);
    kit::screenshot(L"freedb_tagger", desk.window);

    // The second file is taken out of the selection, so neither its tag nor its playlist entry may
    // change.
    ListView_SetItemState(desk.files(), 1, 0, LVIS_SELECTED);
    kit::meanwhile([&] { desk.command(IDC_FREEDB_APPLY); },
                   [&] { press_return_on_box(desk.window, L"freedb_tagger_report"); });

    EXPECT_EQ(field(desk.paths[0], "TIT2"), "First");
    EXPECT_EQ(field(desk.paths[0], "TPE1"), "Artist");
    // The entry splits the title over two DTITLE lines, Al and bum, which must be joined.
    EXPECT_EQ(field(desk.paths[0], "TALB"), "Album");
    // The genre comes from the category, rock, and not from the entry's DGENRE, which is Pop.
    EXPECT_EQ(field(desk.paths[0], "TCON"), "Rock"); // the ID3 writer spells a known genre its own way
    EXPECT_EQ(field(desk.paths[0], "TRCK"), "1");
    EXPECT_TRUE(kit::mutagen::fields(desk.paths[1]).empty());
    EXPECT_TRUE(kit::mutagen::fields(desk.paths[2]).empty());
    EXPECT_EQ(desk.list->entry_at(0)->title, L"First");
    EXPECT_NE(desk.list->entry_at(1)->title, L"Second");
    EXPECT_TRUE(kit::wait_until([&] { return !IsWindow(desk.window); }));
}

TEST(freedb_tagger, applies_nothing_when_the_selected_album_could_not_be_read) {
    cddb_server cddb;
    // There are two albums to choose from: the first is read by the fetch itself, the second only
    // when it is selected, and that read fails.
    cddb.query = "211 close matches\r\nrock 09001e03 A / One\r\njazz 09001e03 B / Two\r\n.\r\n";
    cddb.read_for = [](const std::string& request) {
        return request.find("+read+jazz") != std::string::npos
                   ? std::string("401 jazz 09001e03 No such entry.\r\n.\r\n")
                   : "210 rock 09001e03\r\n" + entry_lines + ".\r\n";
    };
    tagger_desk desk(cddb.server, 2);
    desk.command(IDC_FREEDB_FETCH);
    ASSERT_EQ(ListView_GetItemCount(desk.tracks()), 2);

    HWND albums = GetDlgItem(desk.window, IDC_ALBUMS);
    // CB_SETCURSEL does not notify the owner, so the change of selection is sent by hand below.
    SendMessageW(albums, CB_SETCURSEL, 1, 0);
    kit::meanwhile(
        [&] { SendMessageW(desk.window, WM_COMMAND, MAKEWPARAM(IDC_ALBUMS, CBN_SELCHANGE), LPARAM(albums)); },
        [&] { press_return_on_box(desk.window); });
    // The first album's tracks must go when the second cannot be read. Were they left, Apply would
    // write the tags of an album that is no longer the selected one.
    EXPECT_EQ(ListView_GetItemCount(desk.tracks()), 0);
    desk.command(IDC_FREEDB_APPLY);
    for (const auto& path : desk.paths)
        EXPECT_TRUE(kit::mutagen::fields(path).empty());
    desk.command(IDC_FREEDB_UTF8);
    EXPECT_EQ(config_section(L"vumo_in_cdda.dll").read(L"cddb_iso"), L"0");
    desk.command(IDC_FREEDB_CANCEL);
    EXPECT_TRUE(kit::wait_until([&] { return !IsWindow(desk.window); }));
}

// A query answered with status 200 but no reply of the protocol is a failed fetch; a reply of no match says so.
TEST(freedb_tagger, says_that_the_fetch_failed_on_an_answer_that_is_no_reply_and_that_none_matched_on_no_match) {
    const wchar_t* const failed = L"FreeDB사이트 주소가 잘못되었거나 접속에러가 났습니다.";
    // The first row gives its length, 7, because its text begins with a zero byte: taken as a
    // plain literal it would be empty, and the server never sends an empty body.
    const struct {
        const char* name;
        std::string query;
        const wchar_t* said;
    } rows[] = {
        {"bytes", std::string("\x00\xFF<<<\r\n", 7), failed},
        {"a web page", "<html><body>The server is resting.</body></html>\r\n", failed},
        {"no match", "202 No match for disc ID 09001e03.\r\n",
         L"FreeDB 정보를 가져올 수 없거나 해당 DISCID에대한 정보가 없습니다."},
    };
    for (const auto& row : rows) {
        cddb_server cddb;
        cddb.query = row.query;
        tagger_desk desk(cddb.server);
        EXPECT_EQ(kit::message_shown_by([&] { desk.command(IDC_FREEDB_FETCH); }, IDOK, L"FreeDB"), row.said)
            << row.name;
        EXPECT_EQ(ListView_GetItemCount(desk.tracks()), 0) << row.name;
        desk.command(IDC_FREEDB_CANCEL);
        EXPECT_TRUE(kit::wait_until([&] { return !IsWindow(desk.window); })) << row.name;
    }
}

// Fetching lets waiting messages through, so the window may close under the button that it handles.
TEST(freedb_tagger, asks_nothing_once_closed_while_it_begins_to_fetch) {
    cddb_server cddb;
    tagger_desk desk(cddb.server);
    // The close is only queued, so the fetch, which is sent, is handled first. The close gets its
    // turn when the fetch lets messages through, and the window must be gone by the time the
    // command returns.
    PostMessageW(desk.window, WM_CLOSE, 0, 0);
    desk.command(IDC_FREEDB_FETCH);
    EXPECT_FALSE(IsWindow(desk.window));
    // The server adds to the requests under this lock, so they are read under it too.
    std::lock_guard hold(cddb.lock);
    EXPECT_TRUE(cddb.requests.empty());
}

// A row that is an address has no file whose tag could be written: the tagger leaves it out, opens nothing there, and
// says so where it tells how the writing ended.
TEST(freedb_tagger, leaves_out_a_row_that_is_an_address_and_says_so) {
    cddb_server cddb;
    cddb.query = "200 rock 09001e03 Artist / Album\r\n";
    stalling_cddb_server station; // would keep an open of the address waiting
    const std::wstring address = station.server.url(L"/live");
    tagger_desk desk(cddb.server, 2, {list_info{.length = 5, .path = address}});
    desk.command(IDC_FREEDB_FETCH);
    // The address still gets its row in the list; it is left out only when the tags are written.
    ASSERT_EQ(ListView_GetItemCount(desk.files()), 3);

    const std::wstring said = kit::message_shown_by([&] { desk.command(IDC_FREEDB_APPLY); });
    EXPECT_EQ(station.server.connection_count(), 0);
    // The text says that the tags of 2 files out of 3 were changed, so the address counts among
    // the files.
    EXPECT_THAT(said, testing::StartsWith(L"파일 3개 중 2개의 태그를 수정했습니다"));
    EXPECT_THAT(said, testing::HasSubstr(address));
    EXPECT_EQ(field(desk.paths[0], "TIT2"), "First");
    EXPECT_EQ(field(desk.paths[1], "TIT2"), "Second");
    EXPECT_TRUE(kit::wait_until([&] { return !IsWindow(desk.window); }));
}

// Servers that keep the tagger's request waiting: the window answers meanwhile, and its cancel, its close and the
// program's exit give the request up at once, without a word. The exit comes last, since it cannot be undone.
TEST(freedb_tagger, answers_while_the_server_stalls_and_gives_the_request_up_at_once) {
    using ending = stalling_case::ending;
    // A trickling server is never silent for long, so a limit on silence alone would not end its
    // request; hence both kinds of stalling are tried.
    const stalling_case cases[] = {
        {false, ending::cancel, "cancel, no answer"},
        {true, ending::cancel, "cancel, a byte at a time"},
        {true, ending::close, "close, a byte at a time"},
        {false, ending::exit, "exit, no answer"},
    };
    for (const auto& each : cases) {
        SCOPED_TRACE(each.what);
        stalling_cddb_server cddb{.trickles = each.trickles};
        tagger_desk desk(cddb.server);
        // Posted, since a sent command would return only when the fetch is over.
        PostMessageW(desk.window, WM_COMMAND, MAKEWPARAM(IDC_FREEDB_FETCH, BN_CLICKED), 0);
        // Set by one function and awaited by the other while both run. The plain variables below
        // are read only after both are done.
        std::atomic<bool> ended = false;
        bool asked = false, answered = true, gone = false;
        DWORD slowest = 0, ending_took = 0;
        kit::meanwhile([&] { (void)kit::wait_until([&] { return ended.load(); }, 60'000); },
                       [&] {
                           asked = kit::wait_until([&] { return cddb.server.connection_count() > 0; });
                           for (const DWORD start = GetTickCount(); answered && GetTickCount() - start < 1500;) {
                               const DWORD sent = GetTickCount();
                               DWORD_PTR result;
                               // WM_NULL asks nothing of the window, so the time it takes is how
                               // long the window was busy. The first one left without an answer
                               // for 2 s ends the loop.
                               answered = SendMessageTimeoutW(desk.window, WM_NULL, 0, 0, SMTO_NORMAL, 2000, &result);
                               slowest = std::max(slowest, GetTickCount() - sent);
                               Sleep(50);
                           }
                           const DWORD ending_at = GetTickCount();
                           if (each.end == ending::cancel)
                               PostMessageW(desk.window, WM_COMMAND, MAKEWPARAM(IDC_FREEDB_CANCEL, BN_CLICKED), 0);
                           if (each.end == ending::exit)
                               stop_signal::close_program();
                           // as the program's close takes its owned windows away
                           if (each.end != ending::cancel)
                               PostMessageW(desk.window, WM_CLOSE, 0, 0);
                           // Waits far beyond the 2 s that are allowed below, so a slow ending is
                           // measured and not just missed.
                           gone = kit::wait_until([&] { return !IsWindow(desk.window); }, 40'000);
                           ending_took = GetTickCount() - ending_at;
                           ended = true;
                       });
        ASSERT_TRUE(asked);
        EXPECT_TRUE(answered) << "the window took no message for 2 s while it asked the server";
        std::printf("measured (%s): slowest answer while asking %lu ms, the ending took %lu ms\n", each.what, slowest,
                    ending_took);
        EXPECT_TRUE(gone);
        EXPECT_LT(ending_took, 2000u);
        // The tagger's messages are titled FreeDB and its window freedb, so this counts only
        // messages.
        EXPECT_EQ(
            std::ranges::count(kit::visible_windows(GetCurrentProcessId()), std::wstring(L"FreeDB"), kit::title_of), 0);
    }
}
