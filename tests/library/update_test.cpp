// Rebuilding the library from its watched folders, on its own and from the options page.
#include "tests/library/library_support.h"

#include "common/core/stop_signal.h"
#include "common/ui/window.h"
#include "contracts/app_lifecycle.h"
#include "contracts/config_page.h"
#include "library/resource.h"
#include "tests/kit/desktop.h"
#include "tests/kit/judges.h"
#include "tests/kit/screenshot.h"
#include "tests/kit/wait.h"

#include <cstdio>
#include <future>

namespace {

using run = kit::loaded_libraries;

// Members are initialised in the order of declaration, so each folder is there before a track is
// put into it. Rock lies inside Music, while Musical only shares the beginning of its name. The
// text file is there to be passed over, and only a.toy is given a tag.
struct music_folders {
    std::wstring music = kit::temp_folder(L"Music");
    std::wstring rock = kit::temp_folder(L"Music\\Rock");
    std::wstring musical = kit::temp_folder(L"Musical");
    std::wstring a = toy_track(music + L"\\a.toy", "ARTIST=가수");
    std::wstring b = toy_track(rock + L"\\b.toy");
    std::wstring c = toy_track(musical + L"\\c.toy");
    std::wstring text = toy_track(music + L"\\notes.txt");
};

// Compares paths exactly, case included. The "(none)" tells a missing entry from one whose title
// is empty.
std::wstring title_of(library& store, const std::wstring& path) {
    std::vector<list_info> entries;
    store.get_entries(entries);
    for (const list_info& entry : entries)
        if (entry.path == path)
            return entry.title;
    return L"(none)";
}

TEST(library_update, watches_each_folder_once_and_finds_the_audio_files_below_them) {
    run program;
    music_folders disk;
    library_store store;
    journal heard;
    store.load(kit::temp_path(L"library.xml"));
    store.add_listener(&heard);

    // Four folders come down to two: Rock is already covered by Music, and the last is Music again
    // with a closing backslash. Musical stays, since a shared beginning of the name does not put
    // it inside Music.
    ASSERT_TRUE(store.rebuild({disk.music, disk.rock, disk.musical, disk.music + L"\\"}));
    EXPECT_EQ(store.get_watched_folders(), (texts{disk.music, disk.musical}));
    // The files of a subfolder come before those of the folder itself, so Rock's b.toy stands
    // ahead of a.toy.
    EXPECT_EQ(paths_of(store), (texts{disk.rock + L"\\b.toy", disk.a, disk.c}));
    // The track has an artist but no title, so its file name serves as the title.
    EXPECT_EQ(title_of(store, disk.a), L"a.toy");
    // Listeners get one report for the whole rebuild instead of one for each entry.
    EXPECT_EQ(heard.take(), texts{L"cleared"});
}

TEST(library_update, replaces_what_the_folders_held_and_leaves_no_stale_entry_in_the_file) {
    run program;
    music_folders disk;
    std::wstring file = kit::temp_path(L"library\\library.xml");
    library_store store;
    store.load(file);
    ASSERT_TRUE(store.rebuild({disk.music, disk.musical}));
    // Neither copy has a file on the disk. The first lies outside the watched folders and must
    // outlive the rebuilds; the second lies in Musical and must go with it.
    store.copy_entry(disk.a.c_str(), L"X:\\elsewhere\\a.toy");
    store.copy_entry(disk.a.c_str(), (disk.musical + L"\\copy.toy").c_str());

    DeleteFileW(disk.a.c_str());
    std::wstring d = toy_track(disk.music + L"\\d.toy", "TITLE=새 곡");
    // Musical is no longer in the list, so the entries below it go, the copied one included. The
    // deleted a.toy goes too, d.toy is new, and the entry under X: keeps its place at the front.
    ASSERT_TRUE(store.rebuild({disk.music}));
    texts expected{L"X:\\elsewhere\\a.toy", disk.rock + L"\\b.toy", d};
    EXPECT_EQ(paths_of(store), expected);
    EXPECT_EQ(title_of(store, d), L"새 곡");
    ASSERT_TRUE(store.save());

    ASSERT_TRUE(kit::xmllint::accepts(file));
    library_store again;
    again.load(file);
    EXPECT_EQ(paths_of(again), expected);
    EXPECT_EQ(again.get_watched_folders(), texts{disk.music});

    // An empty list is a valid request: it ends the watching and removes what the folders held,
    // but not the entry that was under none of them.
    ASSERT_TRUE(store.rebuild({}));
    EXPECT_EQ(paths_of(store), texts{L"X:\\elsewhere\\a.toy"});
    EXPECT_TRUE(store.get_watched_folders().empty());
}

TEST(library_update, lets_others_use_the_store_while_it_scans_and_runs_once_at_a_time) {
    run program;
    std::wstring folder = kit::temp_folder(L"Slow");
    toy_track(folder + L"\\slow.toy");
    library_store store;
    store.load(kit::temp_path(L"library.xml"));
    store.rebuild({kit::temp_folder(L"Old")});
    toy_track(kit::temp_path(L"Old\\old.toy"));
    // The track was made after the first rebuild, so this second one gives the store an entry that
    // can be seen during the slow scan.
    ASSERT_TRUE(store.rebuild({kit::temp_path(L"Old")}));

    // Both flags are shared with other tests and must be reset before the scan starts; a leftover
    // true would let the track open at once or end the wait below too early.
    slow_track_may_open = false;
    slow_track_opening = false;
    auto scan = std::async(std::launch::async, [&] { return store.rebuild({folder}); });
    // From here until the track may open, the scan stands still inside a file, so the next checks
    // surely run in the middle of it.
    ASSERT_TRUE(kit::wait_until([] { return slow_track_opening.load(); }));
    // Readers are not held up and still get the old entries: the result replaces them only when
    // the scan is done.
    EXPECT_EQ(paths_of(store), texts{kit::temp_path(L"Old\\old.toy")});
    // A second rebuild is refused at once with false; it neither waits nor queues.
    EXPECT_FALSE(store.rebuild({folder}));
    slow_track_may_open = true;
    EXPECT_TRUE(scan.get());
    EXPECT_EQ(paths_of(store), texts{folder + L"\\slow.toy"});
}

// The page is picked by name from the components that offer a `config_page`.
HWND page_in(HWND host) {
    auto page = find_component<config_page>(
        [](config_page& candidate) { return candidate.get_name() == std::wstring(L"Library"); });
    return page->create(host, 0, -1, 0, -1);
}

TEST(library_page, updates_the_library_from_its_list_while_a_window_waits) {
    music_folders disk;
    toy_track(disk.music + L"\\slow.toy");
    // Written before the program starts, so that the library loads it and the page opens with
    // Musical in its list.
    kit::write_file(library_file(), library_xml({disk.musical}, {}));
    run program(kit::stage::initialised);

    HWND host = CreateWindowExW(0, L"#32770", L"옵션", WS_POPUP | WS_CAPTION | WS_VISIBLE, 100, 100, 420, 370, nullptr,
                                nullptr, nullptr, nullptr);
    HWND page = page_in(host);
    ShowWindow(page, SW_SHOW);
    HWND list = GetDlgItem(page, IDC_FOLDER_LIST);
    EXPECT_EQ(SendMessageW(list, LB_GETCOUNT, 0, 0), 1);
    // These strings go straight into the list box, and the library learns of them only when the
    // update is pressed.
    for (const std::wstring& folder : {disk.music, disk.rock})
        SendMessageW(list, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(folder.c_str()));
    kit::activate(host);
    kit::screenshot(L"library_page", host);
    kit::click(kit::centre_of(GetDlgItem(page, IDC_DELETE_FOLDER)));
    kit::pump_for(100);
    EXPECT_EQ(SendMessageW(list, LB_GETCOUNT, 0, 0), 3) << "nothing is selected";
    // Rock is looked up by its whole text, so the test does not depend on where the list box
    // placed it; -1 starts the search at the top.
    SendMessageW(list, LB_SETCURSEL, SendMessageW(list, LB_FINDSTRINGEXACT, -1, LPARAM(disk.rock.c_str())), 0);
    kit::click(kit::centre_of(GetDlgItem(page, IDC_DELETE_FOLDER)));
    ASSERT_TRUE(kit::wait_until([&] { return SendMessageW(list, LB_GETCOUNT, 0, 0) == 2; }));

    slow_track_may_open = false;
    slow_track_opening = false;
    HWND progress = nullptr;
    // The click does not come back until the update is over, so the waiting window has to be
    // watched, and the slow track released, from the second function.
    kit::meanwhile([&] { kit::click(kit::centre_of(GetDlgItem(page, IDC_UPDATE))); },
                   [&] {
                       progress = kit::wait_for_window(L"라이브러리");
                       EXPECT_TRUE(kit::wait_until([] { return slow_track_opening.load(); }));
                       kit::screenshot(L"library_update", progress);
                       slow_track_may_open = true;
                   });
    EXPECT_FALSE(IsWindow(progress));
    library& store = *core::get_library();
    // Rock was deleted from the list, yet b.toy is found because Rock lies below Music. With
    // a.toy, slow.toy and c.toy that makes the four songs of the message.
    EXPECT_EQ(paths_of(store), (texts{disk.rock + L"\\b.toy", disk.a, disk.music + L"\\slow.toy", disk.c}));
    EXPECT_EQ(window_text(GetDlgItem(page, IDC_UPDATE_RESULT)), L"곡 4개를 찾았습니다");
    kit::screenshot(L"library_page_updated", host);
    DestroyWindow(host);
}

// A watched folder that was renamed or deleted is named as gone, not taken for a folder without songs.
TEST(library_page, names_a_watched_folder_that_is_gone) {
    music_folders disk;
    // The folder is only named here and not created.
    const std::wstring gone = kit::temp_path(L"지운 폴더");
    kit::write_file(library_file(), library_xml({disk.musical, gone}, {}));
    run program(kit::stage::initialised);
    HWND host = CreateWindowExW(0, L"#32770", L"옵션", WS_POPUP | WS_CAPTION | WS_VISIBLE, 100, 100, 420, 370, nullptr,
                                nullptr, nullptr, nullptr);
    HWND page = page_in(host);
    ShowWindow(page, SW_SHOW);
    EXPECT_EQ(kit::message_shown_by([&] { SendMessageW(page, WM_COMMAND, MAKEWPARAM(IDC_UPDATE, BN_CLICKED), 0); }),
              L"다음 폴더가 없어 곡을 찾지 못했습니다. 이름이 바뀌었거나 지워졌습니다:\n" + gone);
    // The missing folder does not stop the update: c.toy in Musical is still found, and both
    // folders stay in the list.
    EXPECT_EQ(window_text(GetDlgItem(page, IDC_UPDATE_RESULT)), L"곡 1개를 찾았습니다");
    EXPECT_EQ(SendMessageW(GetDlgItem(page, IDC_FOLDER_LIST), LB_GETCOUNT, 0, 0), 2);
    DestroyWindow(host);
}

// A timer procedure is a plain function and cannot capture, so its work is handed over here. The
// tests store lambdas that refer to their own locals, so it may be called only while that test is
// running.
std::function<void()> on_next_tick;

// Runs `on_next_tick` on the UI thread once the slow track is being read.
void CALLBACK run_tick(HWND, UINT, UINT_PTR timer, DWORD) {
    // The timer goes on ticking until the slow track is being read.
    if (!slow_track_opening)
        return;
    // The timer is stopped first: `on_next_tick` may wait for long, and a message loop running
    // meanwhile would otherwise start it a second time.
    KillTimer(nullptr, timer);
    on_next_tick();
}

// The exit's hooks run while the page's update is still under way.
TEST(library_service, waits_at_exit_for_an_update_and_writes_its_result) {
    music_folders disk;
    std::wstring slow = toy_track(disk.music + L"\\slow.toy");
    run program(kit::stage::initialised);
    HWND host = CreateWindowExW(0, L"#32770", L"옵션", WS_POPUP | WS_CAPTION | WS_VISIBLE, 100, 100, 420, 370, nullptr,
                                nullptr, nullptr, nullptr);
    HWND page = page_in(host);
    SendMessageW(GetDlgItem(page, IDC_FOLDER_LIST), LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(disk.music.c_str()));

    slow_track_may_open = false;
    bool quit = false;
    on_next_tick = [&] {
        for (auto service : components<app_lifecycle>())
            service->on_quit();
        // Reached only when every hook has returned, so `quit` tells whether the exit is still
        // waiting.
        quit = true;
    };
    // Cleared before the timer starts, since a true left by an earlier test would let the first
    // tick run the exit before the update has got to the track.
    slow_track_opening = false;
    SetTimer(nullptr, 0, 10, run_tick);
    // `BN_CLICKED` is 0, so the bare control id is the same message as a click on the button.
    kit::meanwhile([&] { SendMessageW(page, WM_COMMAND, IDC_UPDATE, 0); },
                   [&] {
                       ASSERT_TRUE(kit::wait_until([] { return slow_track_opening.load(); }));
                       // An exit that did not wait would have the time to finish here and set
                       // `quit`.
                       kit::pump_for(300);
                       EXPECT_FALSE(quit) << "the exit waits";
                       slow_track_may_open = true;
                   });
    ASSERT_TRUE(kit::wait_until([&] { return quit; }));
    // The file is read while `program` is still alive, so it was the hooks that wrote it. The
    // three are b.toy, a.toy and slow.toy, in the order of the scan.
    EXPECT_EQ(kit::xmllint::xpath(library_file(), "count(/library/file/path)"), "3");
    EXPECT_EQ(kit::xmllint::xpath(library_file(), "string(/library/file/path[3])"), to_utf8(slow));
    DestroyWindow(host);
}

// The program closes while the update reads a large folder: the update ends at its next file and the exit with it, and
// the library keeps what it held beside what the update had found by then.
TEST(library_service, gives_up_an_update_at_exit_and_keeps_what_it_held_and_what_it_found) {
    const std::wstring large = kit::temp_folder(L"Large");
    const std::wstring first = toy_track(kit::temp_folder(L"Large\\0") + L"\\a.toy");
    const std::wstring slow = toy_track(large + L"\\0\\slow.toy");
    // Makes 100 folders of 300 empty tracks, 30,000 files in all, so that reading them to the end
    // would take far longer than the exit is allowed.
    kit::python("import os\n"
                "for folder in range(1, 101):\n"
                "    os.makedirs(f'{sys.argv[1]}/{folder}')\n"
                "    for track in range(300): open(f'{sys.argv[1]}/{folder}/{track}.toy', 'w').close()",
                {large});
    // One of the files just made, which the library already holds. The update ends before it gets
    // that far, so the entry can survive only if an unfinished scan does not remove what it has
    // not reached.
    const std::wstring known = large + L"\\99\\7.toy";
    const std::wstring other = kit::temp_folder(L"Other");
    const std::wstring elsewhere = toy_track(other + L"\\b.toy");
    kit::write_file(library_file(), library_xml({other}, {{known, ""}, {elsewhere, ""}}));
    run program(kit::stage::initialised);
    HWND host = CreateWindowExW(0, L"#32770", L"옵션", WS_POPUP | WS_CAPTION | WS_VISIBLE, 100, 100, 420, 370, nullptr,
                                nullptr, nullptr, nullptr);
    HWND page = page_in(host);
    SendMessageW(GetDlgItem(page, IDC_FOLDER_LIST), LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(large.c_str()));

    slow_track_may_open = false;
    DWORD took = 0;
    bool quit = false;
    on_next_tick = [&] {
        const DWORD closing = GetTickCount();
        // The stop is signalled before the slow track is released. In the other order the scan
        // could run on through many files before it saw the signal.
        stop_signal::close_program();
        slow_track_may_open = true;
        for (auto service : components<app_lifecycle>())
            service->on_quit();
        // The unsigned difference stays right even if the tick count wraps round to 0 in between.
        took = GetTickCount() - closing;
        quit = true;
    };
    slow_track_opening = false;
    SetTimer(nullptr, 0, 10, run_tick);
    // Up to a minute is allowed, as the large folder may take long before its slow track is
    // reached.
    kit::meanwhile([&] { SendMessageW(page, WM_COMMAND, IDC_UPDATE, 0); },
                   [] { ASSERT_TRUE(kit::wait_until([] { return slow_track_opening.load(); }, 60000)); });
    ASSERT_TRUE(kit::wait_until([&] { return quit; }, 60000));
    std::printf("measured: the exit took %lu ms\n", took);
    EXPECT_LT(took, 2000u) << "the exit waits for the whole update";
    // A count of 1 shows that the path is neither lost nor doubled. The path stands between single
    // quotes in the expression, so it must not contain one.
    const auto stored = [](const std::wstring& path) {
        return kit::xmllint::xpath(library_file(), "count(/library/file/path[. = '" + to_utf8(path) + "'])");
    };
    for (const std::wstring& path : {first, slow, known, elsewhere})
        EXPECT_EQ(stored(path), "1") << to_utf8(path);
    // The new folder is stored as watched even though its scan was cut short.
    EXPECT_EQ(kit::xmllint::xpath(library_file(), "count(/library/folder/path)"), "2");
    DestroyWindow(host);
}

} // namespace
