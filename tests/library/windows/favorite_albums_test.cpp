/*
 * Works the favourite albums window from both ends: playlist rows go in through a playlist menu
 * command, are saved as an album in an XML file, and come back through the window's tree and the
 * file menu. The fixture fills the playlist with the sample tracks before each test, and the tests
 * name rows by their index in it. A small menu of the test's own changes titles, which makes
 * visible which rows a menu command was handed.
 */
#include "library/windows/resource.h"
#include "tests/kit/judges.h"
#include "tests/library/windows/window_support.h"

#include "common/services/table_menu_group.h"

namespace {

// Puts a word in front of the title of each row it is given, so "Two" becomes "바뀐 Two" and a row
// left out keeps its title. The &Z makes z the key that picks the item in an open menu.
constexpr menu_item retitle_items[] = {{L"&Z 제목 바꾸기", [](const std::vector<list_info*>& rows) {
                                            for (list_info* row : rows)
                                                row->title = L"바뀐 " + row->title;
                                        }}};
// Being a static object, it registers the menu before any test runs, so it is in place when the
// program builds its playlist menus.
static_component_registrar<table_menu_group> retitle_menu(L"Test Retitle", menu_position::playlist, retitle_items);

constexpr const wchar_t* window_title = L"즐겨찾기 앨범";

class favorite_albums : public testing::Test {
protected:
    // The tracks go in one by one and in order, so playlist row n is files.tracks[n]. The cast is
    // needed because add_entries takes pointers to entries that are not const.
    favorite_albums() {
        for (const list_info& track : files.tracks)
            program.list().add_entries({const_cast<list_info*>(&track)});
    }

    // The playlist's rows as the playlist menu hands them over.
    HWND open_with_rows(const std::vector<int>& rows) const {
        std::vector<list_info*> chosen;
        for (int row : rows)
            chosen.push_back(program.list().entry_at(row));
        // The command gives back no window handle, so the window is found by its title and then
        // brought to the front for the clicks and keys that follow.
        new_album_menu->execute(0, chosen);
        const HWND window = kit::wait_for_window([](HWND w) { return kit::title_of(w) == window_title; });
        kit::activate(window);
        return window;
    }

    static std::wstring favourites() { return kit::program_path(L"library\\favorates.xml"); }

    library_files files;
    running_window program;
    component_ptr<menu_group> new_album_menu = menu_group_named(L"Favorates Add", menu_position::playlist);
    component_ptr<menu_group> open_menu = menu_group_named(L"Favorates Open", menu_position::file_open);
};

} // namespace

TEST_F(favorite_albums, playlist_rows_become_an_album_that_the_menus_play) {
    // The command is enabled only while the window is closed; the same question is asked again
    // once it is open.
    ASSERT_FALSE(new_album_menu->is_disabled(0));
    const HWND window = open_with_rows({0, 2});
    const HWND rows = GetDlgItem(window, IDC_FAVORITE_TRACKS);
    EXPECT_EQ(column_of(rows, 1), (texts{L"one.wav", L"three.wav"}));
    EXPECT_TRUE(new_album_menu->is_disabled(0));
    EXPECT_TRUE(captions_of(*open_menu).empty());

    // With an artist but no title, the save must stop at the message and leave no file behind.
    set_text(window, IDC_FAVORITE_ARTIST, L"여러 가수");
    EXPECT_EQ(message_shown_by([&] { press(window, IDC_FAVORITE_SAVE); }), L"앨범 이름을 입력하세요");
    EXPECT_FALSE(kit::exists(favourites()));
    set_text(window, IDC_FAVORITE_TITLE, L"모음 & 더");
    press(window, IDC_FAVORITE_SAVE);
    ASSERT_TRUE(kit::xmllint::accepts(favourites()));
    EXPECT_EQ(kit::xmllint::xpath(favourites(), "count(//album/path)"), "2");
    // The saved album stays chosen, with its rows.
    EXPECT_EQ(column_of(rows, 1), (texts{L"one.wav", L"three.wav"}));
    kit::screenshot(L"favorite_albums", window);

    EXPECT_EQ(captions_of(*open_menu), texts{L"즐겨찾기 앨범 열기|여러 가수|모음 & 더"});
    // The list is emptied first, so the two entries found afterwards can only come from the saved
    // album: tracks 0 and 2, without track 1.
    program.list().clear();
    open_menu->execute(0, {});
    EXPECT_EQ(paths_in(program.list()), (texts{files.tracks[0].path, files.tracks[2].path}));
    EXPECT_TRUE(wait_for_title(program.main, L"One"));
}

TEST_F(favorite_albums, playing_nothing_leaves_the_playlist_alone_and_a_deleted_album_leaves_the_menus) {
    const HWND window = open_with_rows({1});
    set_text(window, IDC_FAVORITE_ARTIST, L"가");
    set_text(window, IDC_FAVORITE_TITLE, L"나");
    press(window, IDC_FAVORITE_SAVE);
    ASSERT_EQ(captions_of(*open_menu).size(), 1u);

    // The album still has its row, but none is selected, so the message asks for a selection.
    // After the album is deleted there are no rows at all, and the message points to the tree
    // instead. Neither case may touch the three playlist entries.
    select_rows(GetDlgItem(window, IDC_FAVORITE_TRACKS), {});
    EXPECT_EQ(message_shown_by([&] { press(window, IDC_FAVORITE_PLAY); }), L"재생할 트랙을 목록에서 선택하십시오");
    EXPECT_EQ(program.list().count(), 3);

    press(window, IDC_FAVORITE_DELETE_ALBUM);
    EXPECT_EQ(ListView_GetItemCount(GetDlgItem(window, IDC_FAVORITE_TRACKS)), 0);
    EXPECT_EQ(message_shown_by([&] { press(window, IDC_FAVORITE_PLAY); }),
              L"재생할 트랙이 없습니다: 트리에서 트랙이 있는 앨범을 고르십시오");
    EXPECT_EQ(program.list().count(), 3);
    EXPECT_TRUE(captions_of(*open_menu).empty());
    EXPECT_EQ(kit::xmllint::xpath(favourites(), "count(//album)"), "0");
}

TEST_F(favorite_albums, choosing_an_artist_files_the_next_album_under_it) {
    HWND window = open_with_rows({0});
    set_text(window, IDC_FAVORITE_ARTIST, L"가수");
    set_text(window, IDC_FAVORITE_TITLE, L"첫");
    press(window, IDC_FAVORITE_SAVE);
    // The window is closed and opened from its own menu entry, so the tree below is built from
    // what was saved and not from the form just filled in.
    PostMessageW(window, WM_CLOSE, 0, 0);
    ASSERT_TRUE(kit::wait_until([&] { return !IsWindow(window); }));

    window = open_library_window(L"즐겨 찾기 앨범 관리", window_title);
    const HWND tree = GetDlgItem(window, IDC_FAVORITE_TREE);
    EXPECT_EQ(tree_lines(tree), (texts{L"새 앨범", L"가수", L"  첫"}));
    // An artist alone fills in the artist box, ready for the next album, but there is no album to
    // delete, so that button is hidden. Choosing the album below it brings the tracks back.
    TreeView_SelectItem(tree, tree_item(tree, {L"가수"}));
    EXPECT_EQ(window_text(GetDlgItem(window, IDC_FAVORITE_ARTIST)), L"가수");
    EXPECT_FALSE(IsWindowVisible(GetDlgItem(window, IDC_FAVORITE_DELETE_ALBUM)));
    TreeView_SelectItem(tree, tree_item(tree, {L"가수", L"첫"}));
    EXPECT_EQ(column_of(GetDlgItem(window, IDC_FAVORITE_TRACKS), 3), texts{L"One"});
}

TEST_F(favorite_albums, a_playlist_menu_command_changes_the_rows_it_was_given) {
    const HWND window = open_with_rows({0, 1, 2});
    const HWND rows = GetDlgItem(window, IDC_FAVORITE_TRACKS);
    // The click below lands on row 1, which is part of this selection, so the command gets both
    // selected rows, and row 0 keeps its title.
    select_rows(rows, {1, 2});
    RECT row{};
    ListView_GetItemRect(rows, 1, &row, LVIR_BOUNDS);
    kit::meanwhile([&] {
        kit::click(kit::point_in(rows, 20, (row.top + row.bottom) / 2), kit::button::right);
        kit::wait_for_window(L"#32768");
        kit::screenshot(L"favorite_albums_menu");
        kit::press_key("z");
    });
    EXPECT_TRUE(kit::wait_until([&] {
        return column_of(rows, 3) == texts{L"One", L"바뀐 Two", L"바뀐 Three & more"};
    }));
}

TEST_F(favorite_albums, only_an_album_of_the_tree_has_a_menu) {
    const HWND window = open_with_rows({0, 1});
    set_text(window, IDC_FAVORITE_ARTIST, L"가수");
    set_text(window, IDC_FAVORITE_TITLE, L"첫");
    press(window, IDC_FAVORITE_SAVE);
    const HWND tree = GetDlgItem(window, IDC_FAVORITE_TREE);
    auto right_click = [&](const texts& path) {
        RECT label{};
        // TRUE asks for the rectangle of the text alone, so that the click hits the item and not
        // the empty rest of its line.
        TreeView_GetItemRect(tree, tree_item(tree, path), &label, TRUE);
        kit::click(kit::point_in(tree, label.left + 4, (label.top + label.bottom) / 2), kit::button::right);
    };
    const auto retitled = [&] {
        return column_of(GetDlgItem(window, IDC_FAVORITE_TRACKS), 3) == texts{L"바뀐 One", L"바뀐 Two"};
    };
    // A menu opened by either of the first two clicks would take the key, and work on no tracks.
    kit::meanwhile(
        [&] {
            right_click({L"새 앨범"});
            right_click({L"가수"});
            right_click({L"가수", L"첫"});
        },
        [&] {
            kit::wait_for_window(L"#32768");
            kit::screenshot(L"favorite_albums_tree_menu");
            kit::press_key("z");
            // A menu still open came from a click that should have opened none; closing it lets the test end.
            while (!kit::wait_until(retitled) && IsWindowVisible(FindWindowW(L"#32768", nullptr)))
                kit::press_key("Escape");
        });
    EXPECT_TRUE(retitled());
}

TEST_F(favorite_albums, says_so_when_the_album_cannot_be_written) {
    // A directory takes the place of the file, so the save has to fail. Its parent is made first
    // because CreateDirectoryW creates only the last level of a path.
    CreateDirectoryW(kit::program_path(L"library").c_str(), nullptr);
    CreateDirectoryW(favourites().c_str(), nullptr);
    const HWND window = open_with_rows({0});
    set_text(window, IDC_FAVORITE_ARTIST, L"가");
    set_text(window, IDC_FAVORITE_TITLE, L"나");
    EXPECT_EQ(message_shown_by([&] { press(window, IDC_FAVORITE_SAVE); }), L"즐겨찾기 앨범을 저장하지 못했습니다");
    // The tree shows no trace of the album: one that was not written is not listed either.
    EXPECT_EQ(tree_lines(GetDlgItem(window, IDC_FAVORITE_TREE)), texts{L"새 앨범"});
}

TEST_F(favorite_albums, a_refresh_reads_each_file_again_and_keeps_a_row_whose_file_is_gone) {
    const std::wstring gone = kit::temp_path(L"없음.wav");
    // This entry names a file that does not exist. It becomes playlist row 3, behind the three
    // sample tracks.
    list_info missing{.path = gone, .title = L"사라진"};
    program.list().add_entries({&missing});
    const HWND window = open_with_rows({0, 3});
    const HWND rows = GetDlgItem(window, IDC_FAVORITE_TRACKS);
    ASSERT_EQ(column_of(rows, 3), (texts{L"One", L"사라진"}));
    press(window, IDC_FAVORITE_REFRESH);
    // The title "One" was known only to the playlist entry, so reading the file again empties it
    // and brings in 44100. The missing file gives nothing to read, so its row keeps its title and
    // its 0.
    EXPECT_EQ(column_of(rows, 3), (texts{L"", L"사라진"}));
    EXPECT_EQ(column_of(rows, 10), (texts{L"44100", L"0"}));
}
