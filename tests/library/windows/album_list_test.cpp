/*
 * Drives the album list of a running player by mouse, keyboard and window messages, and checks its
 * tree, its view editor, its layout and what it passes to the playlist and the clipboard. The
 * fixture prepares the library's files, starts the program and opens the window; two tests do
 * without it, for an empty library and for one that is locked. The tree may fill after a call has
 * returned, so most checks of it wait for the expected lines. Menus and the editor hold up the
 * call that opens them, so those are operated from a function that runs meanwhile.
 */
#include "common/ui/clipboard.h"
#include "contracts/library.h"
#include "contracts/window_snapper.h"
#include "library/windows/resource.h"
#include "tests/library/windows/window_support.h"

#include <atomic>
#include <thread>
#include <utility>

namespace {

class album_list : public testing::Test {
protected:
    HWND tree() const { return GetDlgItem(window, IDC_ALBUM_TREE); }

    // Waits until the whole tree matches, two spaces of indent for each level, and gives false if
    // it does not in time. A tree that is still filling is therefore no failure.
    bool tree_shows(const texts& lines) const {
        return kit::wait_until([&] { return tree_lines(tree()) == lines; });
    }

    void select_node(const texts& names) const { TreeView_SelectItem(tree(), tree_item(tree(), names)); }

    // The order of these members matters: the files must exist before the program loads its
    // library, and the program must run before the window can be opened. They are destroyed in
    // reverse.
    library_files files;
    running_window program;
    HWND window = open_library_window(L"앨범 리스트", L"앨범리스트");
};

} // namespace

TEST_F(album_list, shows_the_folders_below_the_watched_one_and_narrows_them_by_the_filter) {
    EXPECT_EQ(choices_of(GetDlgItem(window, IDC_ALBUM_VIEW)), (texts{L"경로", L"아티스트", L"앨범", L"장르", L"연도"}));
    ASSERT_TRUE(tree_shows({L"모든 음악", L"  가수A", L"  가수B"}));
    kit::screenshot(L"album_list", window);
    const auto settled_tree = [&] {
        kit::picture shown = kit::screenshot(L"album_list_tree", tree());
        // Each round puts a new picture into `shown` and compares it with the one before, so the
        // wait ends when two in a row are equal and the drawing has come to rest.
        EXPECT_TRUE(kit::wait_until(
            [&] { return std::exchange(shown, kit::screenshot(L"album_list_tree", tree())) == shown; }));
        return shown;
    };
    const kit::picture whole = settled_tree();

    kit::click(kit::centre_of(GetDlgItem(window, IDC_ALBUM_FILTER)));
    kit::type_text("TWO");
    EXPECT_TRUE(tree_shows({L"모든 음악", L"  가수B"}));
    // The narrowed tree is on the display, as it would be drawn afresh.
    const kit::picture narrowed = settled_tree();
    EXPECT_NE(narrowed, whole);
    // Everything is erased and drawn again. An equal picture shows that the narrowing had left no
    // remains of the removed lines.
    RedrawWindow(tree(), nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_UPDATENOW);
    EXPECT_EQ(settled_tree(), narrowed);

    kit::press_key("Escape");
    ASSERT_TRUE(kit::wait_until([&] { return !IsWindow(window); }));
    // The member is set anew because `tree()` looks inside `window`, and the old handle is dead.
    // The filter is not carried over to the new window.
    window = open_library_window(L"앨범 리스트", L"앨범리스트");
    EXPECT_EQ(window_text(GetDlgItem(window, IDC_ALBUM_FILTER)), L"");
    EXPECT_TRUE(tree_shows({L"모든 음악", L"  가수A", L"  가수B"}));
}

TEST_F(album_list, plays_a_node_and_says_so_for_a_node_without_tracks) {
    // View 1 is 아티스트, as the views are counted from 0 and 경로 comes first.
    choose(window, IDC_ALBUM_VIEW, 1);
    ASSERT_TRUE(tree_shows({L"모든 음악", L"  ???", L"  A", L"  Z"}));
    // A record from outside the library shows what each button does to the playlist: it must
    // survive the refusal and be gone after playing.
    program.add_record(L"C:\\kept.mp3");

    select_node({L"모든 음악"});
    EXPECT_EQ(message_shown_by([&] { press(window, IDC_ALBUM_PLAY); }),
              L"고른 항목에는 트랙이 바로 들어 있지 않습니다: 그 아래의 항목을 고르십시오");
    EXPECT_EQ(paths_in(program.list()), texts{L"C:\\kept.mp3"});

    // Playing replaces the list, so only Z's track is left; adding, further down, puts A's track
    // behind it.
    select_node({L"모든 음악", L"Z"});
    press(window, IDC_ALBUM_PLAY);
    EXPECT_EQ(paths_in(program.list()), texts{files.tracks[2].path});
    EXPECT_TRUE(wait_for_title(program.main, L"Three & more"));

    select_node({L"모든 음악", L"A"});
    press(window, IDC_ALBUM_ADD);
    EXPECT_EQ(paths_in(program.list()), (texts{files.tracks[2].path, files.tracks[0].path}));
}

TEST_F(album_list, a_right_click_offers_the_node_to_the_playlist_menu_and_copies_its_files) {
    choose(window, IDC_ALBUM_VIEW, 1);
    ASSERT_TRUE(tree_shows({L"모든 음악", L"  ???", L"  A", L"  Z"}));
    RECT label{};
    // TRUE asks for the rectangle of the text alone, so the middle of it is sure to hit the label
    // and not the empty part of the row.
    TreeView_GetItemRect(tree(), tree_item(tree(), {L"모든 음악", L"A"}), &label, TRUE);
    kit::meanwhile([&] {
        kit::click(kit::point_in(tree(), (label.left + label.right) / 2, (label.top + label.bottom) / 2),
                   kit::button::right);
        // #32768 is the window class of menus. The keys must wait for it, or they would go to the
        // tree.
        kit::wait_for_window(L"#32768");
        kit::screenshot(L"album_list_menu");
        // The command is chosen by its position, so a new item above it in the menu would make
        // this test pick another one.
        for (int down = 0; down < 3; ++down)
            kit::press_key("Down");
        kit::press_key("Return");
    });
    EXPECT_TRUE(kit::wait_until([&] { return files_on_clipboard(window) == texts{files.tracks[0].path}; }));
}

TEST_F(album_list, the_view_editor_renames_a_view_in_place_refuses_a_second_name_and_stores_the_order) {
    choose(window, IDC_ALBUM_VIEW, 1);
    ASSERT_TRUE(tree_shows({L"모든 음악", L"  ???", L"  A", L"  Z"}));
    std::wstring refusal;
    // The press returns only when the editor closes, so the second function has to do all the work
    // in it and close it at the end.
    kit::meanwhile([&] { press(window, IDC_ALBUM_SETTINGS); },
                   [&] {
                       const HWND editor = kit::wait_for_window(
                           [](HWND w) { return kit::title_of(w).starts_with(L"앨범리스트 설정"); });
                       kit::screenshot(L"album_views", editor);
                       const HWND rows = GetDlgItem(editor, IDC_VIEW_ROWS);
                       // Row 0 of the editor is 아티스트, the second choice in the window: the result
                       // below keeps 경로 and has 가수별 in the place of 아티스트.
                       ListView_SetItemState(rows, 0, LVIS_SELECTED, LVIS_SELECTED);
                       set_text(editor, IDC_VIEW_NAME, L"가수별");
                       SendMessageW(editor, WM_COMMAND, IDC_VIEW_CHANGE, 0);
                       set_text(editor, IDC_VIEW_NAME, L"앨범");
                       set_text(editor, IDC_VIEW_VALUE, L"%title%");
                       // Posted, because the refusal opens a message box: a sent message would not
                       // return until the box closed, and the box is closed by the lines that
                       // follow.
                       PostMessageW(editor, WM_COMMAND, IDC_VIEW_ADD, 0);
                       const HWND box =
                           kit::wait_for_window([](HWND w) { return kit::title_of(w) == L"Vu Mo Player"; });
                       // 0xFFFF is the control id of the text in a message box.
                       refusal = window_text(GetDlgItem(box, 0xFFFF));
                       SendMessageW(box, WM_COMMAND, IDOK, 0);
                       SendDlgItemMessageW(editor, IDC_VIEW_SORT, BM_SETCHECK, BST_UNCHECKED, 0);
                       PostMessageW(editor, WM_COMMAND, IDOK, 0);
                   });
    EXPECT_EQ(refusal, L"이름이 중복되었습니다");
    EXPECT_EQ(choices_of(GetDlgItem(window, IDC_ALBUM_VIEW)), (texts{L"경로", L"가수별", L"앨범", L"장르", L"연도"}));
    // The renamed view is still the chosen one, and the refused name has added no sixth choice.
    EXPECT_EQ(SendDlgItemMessageW(window, IDC_ALBUM_VIEW, CB_GETCURSEL, 0, 0), 1);
    EXPECT_EQ(tree_lines(tree()), (texts{L"모든 음악", L"  ???", L"  A", L"  Z"}));
    const config_section settings(L"album_list");
    EXPECT_EQ(settings.read(L"view_name0"), L"가수별");
    EXPECT_EQ(settings.read(L"sort"), L"0");

    // Unsorted, the artists come in the library's order.
    choose(window, IDC_ALBUM_VIEW, 0);
    choose(window, IDC_ALBUM_VIEW, 1);
    EXPECT_TRUE(tree_shows({L"모든 음악", L"  A", L"  ???", L"  Z"}));
}

// Without an icon of its own, the title bar and the task bar would show the system's.
TEST_F(album_list, carries_the_program_icon) {
    kit::screenshot(L"album_list", window);
    EXPECT_TRUE(SendMessageW(window, WM_GETICON, ICON_SMALL, 0));
    EXPECT_TRUE(SendMessageW(window, WM_GETICON, ICON_BIG, 0));
}

TEST_F(album_list, escape_leaves_the_view_editor_open_and_closing_it_applies) {
    bool open_after_escape = false;
    kit::meanwhile([&] { press(window, IDC_ALBUM_SETTINGS); },
                   [&] {
                       const HWND editor = kit::wait_for_window(
                           [](HWND w) { return kit::title_of(w).starts_with(L"앨범리스트 설정"); });
                       ListView_SetItemState(GetDlgItem(editor, IDC_VIEW_ROWS), 0, LVIS_SELECTED, LVIS_SELECTED);
                       set_text(editor, IDC_VIEW_NAME, L"폴더");
                       SendMessageW(editor, WM_COMMAND, IDC_VIEW_CHANGE, 0);
                       // The key goes to the active window, so the editor must be that one, or
                       // Escape would prove nothing.
                       kit::activate(editor);
                       kit::press_key("Escape");
                       // Leaves time for a wrong close to happen before the window is checked.
                       kit::pump_for(500);
                       open_after_escape = IsWindow(editor);
                       // Closing must store the rename as OK would. It also ends the press, which
                       // waits for the editor.
                       PostMessageW(editor, WM_CLOSE, 0, 0);
                   });
    EXPECT_TRUE(open_after_escape);
    EXPECT_EQ(config_section(L"album_list").read(L"view_name0"), L"폴더");
}

TEST_F(album_list, keeps_its_opening_size_at_least_and_the_edge_that_is_not_dragged) {
    // The player pulls an edge that comes near its own; at a larger text size the dragged edge lands near it.
    first_component<window_snapper>()->unregister(window);
    const RECT opening = screen_rect_of(window);
    const RECT tree_before = screen_rect_of(tree());
    const HWND play = GetDlgItem(window, IDC_ALBUM_PLAY);
    const int play_margin = opening.right - screen_rect_of(play).right;
    // Imitates a drag of the top left corner inwards. If the window spans 100 to 500, it is asked
    // to span 140 to 500, which is narrower than it opened; it must go back to 400 wide by moving
    // its left edge and leaving the right one at 500.
    SetWindowPos(window, nullptr, opening.left + 40, opening.top + 30, width_of(opening) - 40, height_of(opening) - 30,
                 SWP_NOZORDER);
    // The window manager may have taken a pixel from the size that the window opened with.
    EXPECT_NEAR(screen_rect_of(window).right, opening.right, 1);
    EXPECT_NEAR(screen_rect_of(window).bottom, opening.bottom, 1);
    EXPECT_NEAR(width_of(screen_rect_of(window)), width_of(opening), 1);

    // The whole growth goes to the tree, and the play button keeps its distance from the right
    // edge.
    SetWindowPos(window, nullptr, 0, 0, width_of(opening) + 100, height_of(opening) + 60, SWP_NOMOVE | SWP_NOZORDER);
    EXPECT_EQ(width_of(screen_rect_of(tree())), width_of(tree_before) + 100);
    EXPECT_EQ(height_of(screen_rect_of(tree())), height_of(tree_before) + 60);
    EXPECT_EQ(screen_rect_of(window).right - screen_rect_of(play).right, play_margin);

    // The filter box's border lies outside what it paints itself: it must be drawn again where the box moved to.
    kit::pump_for(300);
    const kit::picture shown = kit::screenshot(L"album_list_resized", window);
    const RECT frame = screen_rect_of(window), filter = screen_rect_of(GetDlgItem(window, IDC_ALBUM_FILTER));
    // The picture starts at the window's corner, so screen positions are made relative to `frame`.
    // The background is sampled three pixels left of the box, in the row of its bottom border.
    const COLORREF ground = shown.at(filter.left - frame.left - 3, filter.bottom - frame.top - 1);
    int border = 0;
    for (int x = filter.left + 2; x < filter.right - 2; ++x)
        border += shown.at(x - frame.left, filter.bottom - frame.top - 1) != ground;
    // Two pixels at each end are left out. For a box 200 wide, 196 are looked at and more than 176
    // must differ from the background.
    EXPECT_GT(border, (width_of(filter) - 4) * 9 / 10);
}

// With no folder watched, 재생 and 추가 say where folders are added, and the playlist stays as it was.
TEST(album_list_of_an_empty_library, says_how_to_add_folders) {
    running_window program;
    const HWND window = open_library_window(L"앨범 리스트", L"앨범리스트");
    // The root is selected so that the buttons have a node to act on and the message is about the
    // empty library.
    TreeView_SelectItem(GetDlgItem(window, IDC_ALBUM_TREE), TreeView_GetRoot(GetDlgItem(window, IDC_ALBUM_TREE)));
    for (int button : {IDC_ALBUM_PLAY, IDC_ALBUM_ADD})
        EXPECT_EQ(message_shown_by([&] { press(window, button); }),
                  L"라이브러리에 트랙이 없습니다\n옵션 > 환경 설정 > 라이브러리에서 음악 폴더를 추가하고 업데이트를 "
                  L"누르십시오");
    EXPECT_EQ(program.list().count(), 0);
}

TEST(album_list_of_a_busy_library, answers_while_the_library_is_held_and_fills_the_tree_afterwards) {
    library_files files;
    running_window program;
    // The two threads take turns by this number: 1 says that the library is held, 2 that it may be
    // released.
    std::atomic<int> step = 0;
    // Another thread has to hold the lock, since this one must go on to open and use the window.
    std::thread holder([&] {
        core::get_library()->lock();
        step = 1;
        while (step != 2)
            std::this_thread::yield();
        core::get_library()->unlock();
    });
    while (step != 1)
        std::this_thread::yield();
    const HWND window = open_library_window(L"앨범 리스트", L"앨범리스트");
    const HWND tree = GetDlgItem(window, IDC_ALBUM_TREE);
    choose(window, IDC_ALBUM_VIEW, 1);
    // Reaching this line already shows that neither the opening nor the change of view waited for
    // the lock. Until the release the tree has its root alone.
    EXPECT_EQ(tree_lines(tree), texts{L"모든 음악"});
    step = 2;
    holder.join();
    EXPECT_TRUE(kit::wait_until([&] { return tree_lines(tree) == texts{L"모든 음악", L"  ???", L"  A", L"  Z"}; }));
}

TEST_F(album_list, a_node_dragged_onto_the_playlist_adds_its_tracks) {
    choose(window, IDC_ALBUM_VIEW, 1);
    ASSERT_TRUE(tree_shows({L"모든 음악", L"  ???", L"  A", L"  Z"}));
    RECT label{};
    TreeView_GetItemRect(tree(), tree_item(tree(), {L"모든 음악", L"Z"}), &label, TRUE);
    const HWND rows = FindWindowExW(program.list_window, nullptr, WC_LISTVIEWW, nullptr);
    kit::drag(kit::point_in(tree(), (label.left + label.right) / 2, (label.top + label.bottom) / 2),
              kit::centre_of(rows));
    EXPECT_TRUE(kit::wait_until([&] { return paths_in(program.list()) == texts{files.tracks[2].path}; }));
}

TEST_F(album_list, a_change_that_arrives_during_a_rebuild_is_shown_once_that_is_done) {
    ASSERT_TRUE(tree_shows({L"모든 음악", L"  가수A", L"  가수B"}));
    // Setting the choice by message sends no notice to the window, so the notice is posted
    // separately and stays in the queue until some loop dispatches it.
    SendDlgItemMessageW(window, IDC_ALBUM_VIEW, CB_SETCURSEL, 1, 0);
    PostMessageW(window, WM_COMMAND, MAKEWPARAM(IDC_ALBUM_VIEW, CBN_SELCHANGE), 0);
    // The filter's rebuild dispatches the waiting change of view between its steps.
    SetDlgItemTextW(window, IDC_ALBUM_FILTER, L"z");
    // Both changes have taken effect when the call returns: the artists of the new view, narrowed
    // by the filter to Z.
    EXPECT_EQ(tree_lines(tree()), (texts{L"모든 음악", L"  Z"}));
    // Handles whatever is still queued, to show that no late rebuild undoes the result.
    kit::pump_messages();
    EXPECT_EQ(tree_lines(tree()), (texts{L"모든 음악", L"  Z"}));
}
