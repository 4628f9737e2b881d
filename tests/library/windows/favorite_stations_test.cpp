/*
 * Drives the favourite-stations window through its own controls and checks that its list, the open
 * menu and the XML file agree. The fixture builds its members in the order declared: the library
 * files, the running program, the window opened in it, then the list and the menu, so a test
 * begins with the window up. Edits stay in the window until it closes; only then is the file
 * written, and the menu follows the file, so a test closes the window before it reads either.
 */
#include "library/windows/resource.h"
#include "tests/kit/judges.h"
#include "tests/library/windows/window_support.h"

namespace {

constexpr const wchar_t* window_title = L"즐겨 찾는 방송";

std::wstring stations_file() {
    return kit::program_path(L"library\\favorate_cast.xml");
}

class favorite_stations : public testing::Test {
protected:
    void add_in_window(const std::wstring& name, const std::wstring& address) const {
        set_text(window, IDC_STATION_NAME, name);
        set_text(window, IDC_STATION_ADDRESS, address);
        press(window, IDC_STATION_ADD);
    }

    // Waiting for the window to vanish matters: its close writes the file that the tests read
    // next.
    void close_window() const {
        PostMessageW(window, WM_CLOSE, 0, 0);
        ASSERT_TRUE(kit::wait_until([&] { return !IsWindow(window); }));
    }

    library_files files;
    running_window program;
    HWND window = open_library_window(L"인터넷 방송|즐겨 찾기", window_title);
    HWND list = GetDlgItem(window, IDC_STATION_LIST);
    component_ptr<menu_group> open_menu = menu_group_named(L"Favorates Cast Open", menu_position::file_open);
};

} // namespace

TEST_F(favorite_stations, are_listed_by_name_kept_in_the_order_added_and_offered_by_the_menus) {
    ASSERT_EQ(lines_of(list).size(), 2u);
    const texts built_in = captions_of(*open_menu);
    // A local track serves as the address, so that the menu can play this station without a
    // network.
    add_in_window(L"가 방송", files.tracks[0].path);
    add_in_window(L"A & B", L"http://a.example/?x=1&y=2");
    EXPECT_EQ(message_shown_by([&] { add_in_window(L"a & b", L"http://other.example/"); }), L"이미 이름이 존재합니다");
    EXPECT_EQ(message_shown_by([&] { add_in_window(L"주소 없는 방송", L""); }), L"추가할 방송국 주소를 입력하십시오");
    EXPECT_EQ(message_shown_by([&] { add_in_window(L"", L"http://nameless.example/"); }),
              L"추가할 방송국 이름을 입력하십시오");
    // Sorted by name, A & B leads although it was added second; the file keeps the order added,
    // after the two built-in stations.
    EXPECT_EQ(lines_of(list)[0], L"A & B");
    kit::screenshot(L"favorite_stations", window);
    // Hangul fills the font's cell to its top: a row of that height is cut by the border or the row above.
    const HDC dc = GetDC(list);
    SelectObject(dc, reinterpret_cast<HFONT>(SendMessageW(list, WM_GETFONT, 0, 0)));
    TEXTMETRICW metrics{};
    GetTextMetricsW(dc, &metrics);
    ReleaseDC(list, dc);
    EXPECT_GT(SendMessageW(list, LB_GETITEMHEIGHT, 0, 0), metrics.tmHeight + 1);

    // The menus follow the file, which the window writes as it closes.
    EXPECT_EQ(captions_of(*open_menu), built_in);
    close_window();
    ASSERT_TRUE(kit::xmllint::accepts(stations_file()));
    EXPECT_EQ(kit::xmllint::xpath(stations_file(), "string(//cast[3]/@name)"), "가 방송");
    EXPECT_EQ(kit::xmllint::xpath(stations_file(), "string(//cast[4]/@path)"), "http://a.example/?x=1&y=2");
    const texts captions = captions_of(*open_menu);
    ASSERT_EQ(captions.size(), 4u);
    EXPECT_EQ(captions[2], L"즐겨찾기 방송 열기|가 방송");

    open_menu->execute(2, {});
    EXPECT_EQ(paths_in(program.list()), texts{files.tracks[0].path});
    EXPECT_TRUE(kit::wait_until([&] { return program.player().is_playing(); }));
}

TEST_F(favorite_stations, the_menu_of_a_line_copies_its_whole_address_and_a_deleted_station_leaves_the_file) {
    add_in_window(L"긴 이름의 방송국입니다", L"http://s/");
    const int line = static_cast<int>(SendMessageW(list, LB_FINDSTRINGEXACT, -1, LPARAM(L"긴 이름의 방송국입니다")));
    ASSERT_GE(line, 0);
    RECT place{};
    SendMessageW(list, LB_GETITEMRECT, line, LPARAM(&place));
    kit::meanwhile([&] {
        kit::click(kit::point_in(list, place.left + 10, (place.top + place.bottom) / 2), kit::button::right);
        kit::wait_for_window(L"#32768");
        // Nothing is highlighted when the menu opens, so three Downs reach its third item.
        for (int down = 0; down < 3; ++down)
            kit::press_key("Down");
        kit::press_key("Return");
    });
    EXPECT_TRUE(kit::wait_until([&] { return clipboard_text(window) == L"http://s/"; }));

    // Only a whole line matches, so the station whose name merely begins this way, with (8001)
    // after it, stays in the file.
    SendMessageW(list, LB_SETCURSEL, SendMessageW(list, LB_FINDSTRINGEXACT, -1, LPARAM(L"내 컴퓨터의 방송")), 0);
    press(window, IDC_STATION_DELETE);
    close_window();
    EXPECT_EQ(kit::xmllint::xpath(stations_file(), "count(//cast)"), "2");
    EXPECT_EQ(kit::xmllint::xpath(stations_file(), "string(//cast[1]/@name)"), "내 컴퓨터의 방송 (8001)");
}

TEST_F(favorite_stations, say_so_when_they_cannot_be_written) {
    // A directory under the file's name makes the write fail, and destroying the window triggers
    // that write.
    CreateDirectoryW(stations_file().c_str(), nullptr);
    EXPECT_EQ(message_shown_by([&] { DestroyWindow(window); }),
              L"즐겨 찾는 방송을 저장하지 못했습니다: 같은 이름의 폴더가 있습니다");
}
