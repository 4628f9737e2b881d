// A folder of tagged files, watched from the options page: the album list answers while the library is scanned, and
// shows the files by folder and by their tags afterwards.
#include "common/core/text.h"
#include "contracts/config_page.h"
#include "library/resource.h"
#include "library/windows/resource.h"
#include "tests/library/library_support.h"
#include "tests/library/windows/window_support.h"

namespace {

// Lays out one tagged file in each of two subfolders and a toy track directly in the folder, whose
// opening the test can hold up to keep a scan running.
std::wstring mixed_folder() {
    using namespace kit::fixtures;
    named(L"섞인 음악\\봄\\1.mp3", encoded(L"mp3", kit::tone(440, 2),
                                           {"-metadata", "title=봄날", "-metadata", "artist=가수", "-metadata",
                                            "album=사계", "-metadata", "genre=Ballad"}));
    named(L"섞인 음악\\여름\\2.ogg", ogg({{"TITLE", "여름밤"}, {"ARTIST", "Band"}, {"GENRE", "Rock"}}));
    toy_track(kit::temp_path(L"섞인 음악\\slow.toy"));
    return kit::temp_folder(L"섞인 음악");
}

} // namespace

TEST(watched_folder, is_browsed_by_folder_and_by_tag_and_the_album_list_answers_during_its_scan) {
    const std::wstring folder = mixed_folder();
    running_window program;
    // A bare window of the system's dialog class stands in for the options dialog and hosts the
    // page.
    const HWND host = CreateWindowExW(0, L"#32770", L"옵션", WS_POPUP | WS_CAPTION | WS_VISIBLE, 100, 100, 420, 370,
                                      nullptr, nullptr, nullptr, nullptr);
    auto page_component = find_component<config_page>(
        [](config_page& candidate) { return candidate.get_name() == std::wstring(L"Library"); });
    const HWND page = page_component->create(host, 0, -1, 0, -1);
    SendDlgItemMessageW(page, IDC_FOLDER_LIST, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(folder.c_str()));

    // Cleared before the update starts, since the toy track must find it false to hold up the
    // scan.
    slow_track_may_open = false;
    HWND during = nullptr;
    // Set up before the update is sent: the timer behind it fires on this thread, once messages
    // are dispatched there, and opens the album list in mid-scan.
    when_scan_waits([&] { during = open_library_window(L"앨범 리스트", L"앨범리스트"); });
    kit::meanwhile([&] { SendMessageW(page, WM_COMMAND, IDC_UPDATE, 0); },
                   [&] {
                       ASSERT_TRUE(kit::wait_until([&] { return during != nullptr; }));
                       choose(during, IDC_ALBUM_VIEW, 1);
                       EXPECT_EQ(tree_lines(GetDlgItem(during, IDC_ALBUM_TREE)), texts{L"모든 음악"});
                       // Lets the held track open so that the scan can end; the tree has to be
                       // read before this.
                       slow_track_may_open = true;
                   });
    PostMessageW(during, WM_CLOSE, 0, 0);
    // The next album list bears the same title, so this one must be gone or the look-up by title
    // could find it again.
    ASSERT_TRUE(kit::wait_until([&] { return !IsWindow(during); }));
    DestroyWindow(host);

    const HWND window = open_library_window(L"앨범 리스트", L"앨범리스트");
    const HWND tree = GetDlgItem(window, IDC_ALBUM_TREE);
    // 1.mp3 and 2.ogg are missing from these lines because tree_lines leaves out what lies under a
    // collapsed item.
    EXPECT_TRUE(kit::wait_until([&] {
        return tree_lines(tree) == texts{L"모든 음악", L"  slow.toy", L"  봄", L"  여름"};
    }));
    TreeView_Expand(tree, tree_item(tree, {L"모든 음악", L"봄"}), TVE_EXPAND);
    EXPECT_EQ(tree_lines(tree), (texts{L"모든 음악", L"  slow.toy", L"  봄", L"    1.mp3", L"  여름"}));
    choose(window, IDC_ALBUM_VIEW, 1);
    EXPECT_TRUE(kit::wait_until([&] {
        return tree_lines(tree) == texts{L"모든 음악", L"  ???", L"  Band", L"  가수"};
    }));
    TreeView_Expand(tree, tree_item(tree, {L"모든 음악", L"가수"}), TVE_EXPAND);
    EXPECT_EQ(tree_lines(tree)[4], L"    Ballad");
    kit::screenshot(L"album_list_of_tags", window);
}
