// The rows, under the real mouse and keyboard.
#include <ole2.h>

#include "common/core/handles.h"
#include "common/ui/data_object.h"
#include "common/ui/drop_source.h"
#include "common/ui/window.h"
#include "tests/kit/files.h"
#include "tests/ui/lists/support.h"
#include "ui/playlist/resource.h"

namespace {

// gtest builds a new fixture for each test, so each one starts with a program of its own and an
// empty selection.
class playlist_rows : public testing::Test {
protected:
    // The key is held down around the click, so that the list sees it as a modifier.
    static void click_with(const std::string& key, int row) {
        kit::key_down(key);
        kit::click(main_list.point_on(row));
        kit::key_up(key);
    }

    // As the file manager does it, from a window of its own.
    static void drop(data_object* dragged, POINT target) {
        const com_ptr<IDataObject> data(dragged);
        // SS_NOTIFY makes a Static window take the mouse instead of letting it through, and
        // topmost keeps it above the player, so that the press lands on it.
        const unique_window source(CreateWindowExW(WS_EX_TOPMOST, L"Static", L"", WS_POPUP | WS_VISIBLE | SS_NOTIFY,
                                                   900, 700, 80, 80, nullptr, nullptr, nullptr, nullptr));
        kit::activate(source.get());
        // The button has to be down before DoDragDrop starts, since the drag ends as soon as it
        // finds the button released.
        kit::mouse_down(kit::centre_of(source.get()));
        // DoDragDrop runs its own loop until the drop, so the mouse is moved and released by the
        // second function while the first is still inside it.
        kit::meanwhile(
            [&] {
                DWORD effect;
                DoDragDrop(data.get(), com_ptr<IDropSource>(new drop_source(source.get())).get(), DROPEFFECT_COPY,
                           &effect);
            },
            [&] {
                // Comes in from 5 pixels aside, so that the pointer really moves over the target,
                // and then rests there before the release.
                kit::move_mouse({target.x + 5, target.y});
                kit::move_mouse(target);
                kit::pump_for(200);
                kit::mouse_up();
            });
    }

    running_program program;
};

TEST_F(playlist_rows, clicks_and_keys_select) {
    main_list.add(L"abcdefghijklmnop");
    kit::click(main_list.point_on(1));
    click_with("ctrl", 4);
    EXPECT_SOON(main_list.selection(), rows({1, 4}));
    click_with("shift", 2);
    // The range runs from row 4, clicked last, to row 2 and joins row 1, which stays selected.
    EXPECT_SOON(main_list.selection(), rows({1, 2, 3, 4}));
    kit::click(main_list.point_on(3));
    EXPECT_SOON(main_list.selection(), rows({3}));

    kit::press_key("Down");
    kit::press_key("shift+Down");
    EXPECT_SOON(main_list.selection(), rows({4, 5}));
    kit::press_key("shift+End");
    // Rows 4 to 15 of the 16, which makes 12; the view has scrolled just far enough to show the
    // last row at its bottom.
    EXPECT_SOON(main_list.view().get_selected_count(), 12);
    EXPECT_EQ(main_list.view().get_top_index(), 16 - main_list.view().get_count_per_page());
    kit::press_key("Home");
    EXPECT_SOON(main_list.selection(), rows({0}));

    // Row 4 is not selected when the button goes down, so the drag sweeps a selection instead of
    // moving rows.
    kit::drag(main_list.point_on(4), main_list.point_on(2));
    EXPECT_SOON(main_list.selection(), rows({2, 3, 4}));
}

TEST_F(playlist_rows, dragging_moves_the_selection_and_scrolls_past_the_edge) {
    main_list.add(L"abcdefghijklmnop");
    main_list.select({1, 3});
    kit::mouse_down(main_list.point_on(3));
    kit::move_mouse(main_list.point_on(2));
    // The pointer went up one row, so b and d go from 1 and 3 to 0 and 2; the unselected row
    // between them stays between them.
    EXPECT_SOON(main_list.all_rows(), L"badcefghijklmnop");
    EXPECT_EQ(main_list.selection(), rows({0, 2}));

    // A pointer held below the control keeps the list scrolling and the rows moving until d is
    // last. b ends two rows above it, at 13, so the gap survives.
    kit::move_mouse(kit::point_in(main_list.control(), 100, client_rect_of(main_list.control()).bottom + 10));
    EXPECT_SOON(main_list.all_rows(), L"acefghijklmnobpd");
    kit::mouse_up();
    EXPECT_EQ(main_list.selection(), rows({13, 15}));
}

TEST_F(playlist_rows, a_block_longer_than_the_window_stays_under_the_pointer) {
    main_list.add(L"abcdefghijklmnop");
    main_list.select({0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10});
    EXPECT_EQ(main_list.view().get_top_index(), 0);
    kit::drag(main_list.point_on(0), main_list.point_on(1));
    // Eleven rows moved down by one put l above them. The view must stay at the top: following the
    // block's last row would scroll the grabbed row away from the pointer.
    EXPECT_SOON(main_list.all_rows(), L"labcdefghijkmnop");
    EXPECT_EQ(main_list.view().get_top_index(), 0);
}

TEST_F(playlist_rows, the_wheel_and_the_slider_scroll) {
    // More rows than 16 bits can count, so a scroll position cut to 16 bits would fall short of
    // last_top.
    main_list.add(std::wstring(70'000, L'x'));
    const int last_top = main_list.view().get_count() - main_list.view().get_count_per_page();
    kit::click(main_list.point_on(0));
    kit::turn_wheel(main_list.point_on(0), -2);
    // Two notches at three rows each.
    EXPECT_SOON(main_list.view().get_top_index(), 6);

    const HWND slider = GetDlgItem(main_list.window(), IDC_ROW_SCROLL);
    kit::drag(kit::point_in(slider, 4, 8), kit::point_in(slider, 4, client_rect_of(slider).bottom + 10));
    EXPECT_SOON(main_list.view().get_top_index(), last_top);
    main_list.list().clear();
    main_list.add(L"ab");
    EXPECT_EQ(main_list.all_rows(), L"ab");
    // The old top index lies far beyond the two new rows, so the view has to come back to the
    // start.
    EXPECT_EQ(main_list.view().get_top_index(), 0);
}

TEST_F(playlist_rows, drops_go_before_the_row_or_to_the_end_in_their_order) {
    main_list.add(L"12");
    tone_file(L"folder\\x");
    tone_file(L"folder\\inner\\y");
    const texts paths{tone_file(L"b"), tone_file(L"a"), kit::temp_path(L"folder")};
    drop(new data_object(paths), main_list.point_on(1));
    // The drop lands on row 1, so everything goes in before 2. The paths keep their order, b then
    // a, and the folder gives the file of its subfolder, y, before its own, x.
    EXPECT_SOON(main_list.all_rows(), L"1bayx2");
    EXPECT_EQ(main_list.selection(), rows({1, 2, 3, 4}));

    main_list.list().clear();
    drop(new data_object(paths), kit::centre_of(main_list.control()));
    // A drag can also carry whole entries instead of paths; this one goes in before row 0.
    drop(new data_object(std::vector<list_info>{{.path = L"C:\\t.mp3", .title = L"t"}}), main_list.point_on(0));
    EXPECT_SOON(main_list.all_rows(), L"tbayx");
}

// A dropped secure address, as a browser gives it, is named as one that the player does not open; the track dropped
// with it is added.
TEST_F(playlist_rows, a_dropped_secure_address_is_named_and_not_added) {
    const texts paths{tone_file(L"a"), L"https://127.0.0.1:1/live.mp3"};
    EXPECT_EQ(kit::message_shown_by([&] { drop(new data_object(paths), kit::centre_of(main_list.control())); }),
              L"보안 주소(https://)는 지원하지 않아 열지 못했습니다:\nhttps://127.0.0.1:1/live.mp3");
    EXPECT_SOON(main_list.all_rows(), L"a");
}

TEST_F(playlist_rows, the_selection_follows_its_entries_and_ignores_other_playlists) {
    playlist& other = *main_list.player().add_playlist(L"other", false);
    // A real tone of 30 seconds, so that it is still playing when the current track is checked
    // below.
    main_list.list().add(tone_file(L"a", 440, 30).c_str());
    main_list.add(L"bcd");
    main_list.select({0});
    main_list.run(command::play_rows);
    main_list.select({1, 3});

    list_info stranger{.path = L"C:\\z.mp3"};
    // Changes to a playlist that is not shown. Taken for changes to the shown one, the insert at 0
    // would push the selection down and the clear would empty it.
    other.add_entries({&stranger, &stranger});
    other.insert_entries(0, {&stranger});
    other.clear();
    EXPECT_EQ(main_list.all_rows(), L"abcd");
    EXPECT_EQ(main_list.selection(), rows({1, 3}));
    EXPECT_TRUE(main_list.player().get_current());

    // Removing c, above d, moves d from row 3 to 2, and the selection goes with it; b at row 1
    // stays.
    main_list.list().remove(main_list.list().entry_at(2)->entry_id.c_str());
    EXPECT_EQ(main_list.selection(), rows({1, 2}));
    EXPECT_TRUE(main_list.player().get_current());
    // Removes the row that is playing: the player is left without a current track, and b and d
    // move up to 0 and 1.
    main_list.list().remove(main_list.list().entry_at(0)->entry_id.c_str());
    EXPECT_SOON(main_list.player().get_current(), std::nullopt);
    EXPECT_EQ(main_list.selection(), rows({0, 1}));
}

} // namespace
