// Where the player's side windows open: clear of the player and of one another, on the work area, at any text size;
// and a place that a window keeps still wins.
#include "common/core/config_section.h"
#include "common/core/text.h"
#include "common/ui/side_window_place.h"
#include "contracts/menu_group.h"
#include "tests/kit/process.h"
#include "tests/kit/screen_text.h"
#include "tests/ui/dialogs/dialog_support.h"

#include <set>

namespace {

// Ties a menu item to the name that its window bears in failure messages and screenshot files.
struct side_window {
    const wchar_t* item; // the end of its menu caption
    const wchar_t* name;
};

// The windows stay open one after another, so a later row is also judged against the corners of
// those before it. An ending keeps the parent menu where the last part alone is ambiguous: 편집
// closes both a 태그 관리 and a 트랙 관리 caption.
constexpr side_window side_windows[] = {
    {L"바인드 폴더 관리", L"bind_folders"},
    {L"태그 관리|편집", L"tag_manager"},
    {L"트랙 관리|추출", L"splitter"},
    {L"트랙 관리|편집", L"cue_editor"},
    {L"음악방송 저장|새로 열기", L"ripper"},
    {L"전원 관리", L"power"},
    {L"샤우트캐스트", L"shoutcast"},
    {L"아이스캐스트", L"icecast"},
    {L"국내 방송", L"ranking"},
    {L"가사창 보기", L"lyrics"},
};

// Kept as a set so that open_new_window can tell a new handle from the earlier ones by lookup.
std::set<HWND> our_windows() {
    const std::vector<HWND> shown = kit::visible_windows_without_tips(GetCurrentProcessId());
    return {shown.begin(), shown.end()};
}

// Searches the menu groups in turn and executes the first enabled item whose caption ends with the
// given text. With no match FAIL records the failure and leaves only this function, so the caller
// goes on without a window.
void run_item(const std::wstring& ending, const std::vector<list_info*>& selection) {
    for (auto group : components<menu_group>())
        for (int index = 0; index < group->get_count(); ++index) {
            const wchar_t* caption = nullptr;
            group->get_caption(index, &caption);
            // The part from the tab on is cut off before the ending is compared. Without a tab,
            // find gives npos and substr keeps the whole caption; a null caption becomes an empty
            // text, which matches no ending in the table.
            const std::wstring text =
                caption ? std::wstring(caption).substr(0, std::wstring_view(caption).find(L'\t')) : L"";
            if (text.ends_with(ending) && !group->is_disabled(index))
                return group->execute(index, selection);
        }
    FAIL() << "no menu item " << to_utf8(ending);
}

// Takes the windows shown before the action and waits for one that was not among them. Returns
// null if none comes in time, so callers check the handle before they measure it.
HWND open_new_window(const std::function<void()>& open) {
    const std::set<HWND> before = our_windows();
    open();
    HWND opened = nullptr;
    // EXPECT, since gtest's ASSERT macros cannot be used in a function that returns a value.
    EXPECT_TRUE(kit::wait_until([&] {
        for (HWND window : our_windows())
            if (!before.contains(window))
                return (opened = window) != nullptr;
        return false;
    }));
    // Messages run a little longer, so that the window can finish placing and drawing itself
    // before it is measured.
    kit::pump_for(300);
    return opened;
}

// IntersectRect reports an empty intersection as FALSE, so rectangles that only share an edge,
// such as a right of 400 and a left of 400, do not overlap.
bool overlaps(const RECT& one, const RECT& other) {
    RECT common{};
    return IntersectRect(&common, &one, &other) != FALSE;
}

bool lies_within(const RECT& inner, const RECT& outer) {
    return inner.left >= outer.left && inner.top >= outer.top && inner.right <= outer.right &&
           inner.bottom <= outer.bottom;
}

// Every side window and the options, one after another over the player and its list, kept open.
void open_every_side_window(const std::wstring& dpi) {
    running_window window;
    // Nothing answers there, so the directories fail at once and say why.
    for (const wchar_t* key : {L"icecast_directory", L"shoutcast_directory", L"shoutcast_tunein"})
        config_section(L"vumo_library.dll").write(key, L"http://127.0.0.1:9/");
    const std::wstring file = kit::fixtures::named(L"곡.mp3", kit::fixtures::mp3(kit::tone(440, 2, 0.25)));
    window.add_record(file);
    // A copy of the first row, which outlives the loop below: its address is the selection handed
    // to the menu items.
    list_info track = *window.list().entry_at(0);
    // Measured once, before a side window opens, and used for all of them.
    const RECT main = screen_rect_of(window.main), list = screen_rect_of(window.list_window);
    RECT area{};
    SystemParametersInfoW(SPI_GETWORKAREA, 0, &area, 0);

    // Top left corners already taken. Two side windows may overlap in part, but an insert that
    // finds its pair already there means that one hides the other's corner.
    std::set<std::pair<LONG, LONG>> corners;
    auto judge = [&](HWND opened, const std::wstring& name) {
        // An ASSERT inside the lambda returns from the lambda alone, so a window that did not open
        // is reported and the loop goes on to the next.
        ASSERT_TRUE(opened) << to_utf8(name);
        const RECT place = screen_rect_of(opened);
        EXPECT_FALSE(overlaps(place, main)) << to_utf8(name) << " covers the main window";
        EXPECT_FALSE(overlaps(place, list)) << to_utf8(name) << " covers the playlist";
        EXPECT_TRUE(lies_within(place, area)) << to_utf8(name);
        EXPECT_TRUE(corners.insert({place.left, place.top}).second) << to_utf8(name) << " opens over another window";
        kit::screenshot(L"side_" + name + L"_" + dpi, opened);
    };
    for (const side_window& side : side_windows)
        judge(open_new_window([&] { run_item(side.item, {&track}); }), side.name);
    judge(open_new_window([] { run(menu_command::options); }), L"options");
    kit::screenshot(L"side_windows_" + dpi);
}

} // namespace

// Works on plain rectangles, without windows, so the expected corners can be reckoned by hand;
// only the step depends on the system's caption height.
TEST(side_window_corner, goes_beside_the_player_then_below_the_last_then_to_the_left) {
    const RECT area{0, 0, 1280, 1000}, player{0, 0, 400, 600};
    const int step = GetSystemMetrics(SM_CYCAPTION) + 8;
    const POINT first = side_window_corner({300, 200}, player, {}, area);
    // The player's right edge at 400 and a gap of 8 give 408; the top is the player's own.
    EXPECT_EQ(first.x, 408);
    EXPECT_EQ(first.y, 0);
    const POINT taken[] = {first};
    // With the first corner taken, the next window goes down by one caption height and 8, which
    // leaves the caption of the one before it in view.
    EXPECT_EQ(side_window_corner({300, 200}, player, taken, area).y, step);
    const POINT wide = side_window_corner({1000, 200}, {300, 0, 700, 600}, {}, area);
    // On the right it would end at 708 + 1000 = 1708, past 1280, and on the left it would start at
    // 300 - 8 - 1000, below 0. So its right edge is put on the area's.
    EXPECT_EQ(wide.x, 1280 - 1000) << "neither side has room: kept on the work area";
    const POINT left = side_window_corner({300, 200}, {900, 100, 1280, 600}, {}, area);
    // The player touches the right edge, so the window goes to its left: 900 - 8 - 300 = 592.
    EXPECT_EQ(left.x, 900 - 8 - 300);
    EXPECT_EQ(left.y, 100);
    // From the player's top at 500 a height of 900 would reach 1400, so the window moves up to
    // 1000 - 900 = 100.
    EXPECT_EQ(side_window_corner({300, 900}, {0, 500, 400, 600}, {}, area).y, 100) << "kept above the bottom";
}

// Runs in a process of its own, started by name from the test for larger text.
CHILD_SCRIPT(side_windows_open_clear_of_the_player_at_144_dpi) {
    open_every_side_window(L"144dpi");
}

TEST(side_windows, open_clear_of_the_player_and_of_one_another) {
    open_every_side_window(L"96dpi");
}

TEST(side_windows, open_clear_of_the_player_with_larger_screen_text) {
    // The setting has to be in place before the child starts and stay until it has ended, so the
    // object lives to the end of the test.
    const kit::screen_setting screen(144);
    EXPECT_EQ(kit::start_child(L"side_windows_open_clear_of_the_player_at_144_dpi").wait(), 0u);
}

TEST(side_windows, keep_a_stored_place) {
    // Written before the program starts, so that the options window finds it as its kept place
    // when it opens.
    config_section(L"app").write(L"config", L"120,80");
    running_window window;
    const HWND options = open_new_window([] { run(menu_command::options); });
    ASSERT_TRUE(options);
    const RECT place = screen_rect_of(options);
    EXPECT_EQ(place.left, 120);
    EXPECT_EQ(place.top, 80);
}
