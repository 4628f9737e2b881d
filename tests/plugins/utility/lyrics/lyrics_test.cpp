/*
 * Drives the lyrics plug-in through its menu items, the play callbacks and its option page, and
 * judges it by its windows, its stored settings and the addresses its browser is sent to. For the
 * window tests the plug-in's LoadLibraryW import is replaced, so test_atl.dll answers for atl.dll
 * and logs navigations instead of rendering pages. Order matters there: the libraries start, the
 * import is replaced, and then a menu item opens the window; a site, where one is wanted, is
 * written before the start. The option page has its own fixture, which can stop and restart the
 * libraries within a test.
 */
#include "common/core/config_section.h"
#include "common/core/core.h"
#include "common/core/text.h"
#include "common/ui/config_container.h"
#include "common/ui/form.h"
#include "common/ui/window.h"
#include "contracts/menu_group.h"
#include "contracts/play_callback.h"
#include "plugins/utility/vumo_lyrics/resource.h"
#include "plugins/utility/vumo_lyrics/sheets.h"
#include "tests/kit/desktop.h"
#include "tests/kit/files.h"
#include "tests/kit/fixtures.h"
#include "tests/kit/imports.h"
#include "tests/kit/libraries.h"
#include "tests/kit/screenshot.h"
#include "tests/kit/tools.h"
#include "tests/kit/wait.h"
#include "ui/options/options_tree.h"

#include <gmock/gmock.h>

#include <algorithm>
#include <array>
#include <thread>
#include <tuple>

namespace {

constexpr int browser_control = IDC_BROWSER, lyrics_edit = IDC_TAG_LYRICS;
// The stub browser only notes addresses, so nothing is fetched from this host.
constexpr const wchar_t* site = L"http://lyrics.test/lyrics.html";

// Bears the name of the plug-in's DLL, so the tests read and write the same entries as the
// plug-in.
const config_section settings(L"vumo_lyrics.dll");

// Throws instead of returning null, so a test can call execute or is_checked on the result
// directly.
menu_group& menu_named(std::wstring_view name) {
    for (auto group : components<menu_group>())
        if (group->get_name() == name)
            return *group.release(); // static
    throw std::runtime_error("no such menu");
}

// The addresses that the hosted browser was sent to, in order.
std::vector<std::wstring> navigations() {
    using reader = const wchar_t* (*)();
    // GetModuleHandleW finds the DLL only if it is loaded already and never loads it, so this
    // throws until the plug-in has brought in its browser.
    const auto read = reinterpret_cast<reader>(
        reinterpret_cast<void*>(GetProcAddress(GetModuleHandleW(L"test_atl.dll"), "all_navigations")));
    if (!read)
        throw std::runtime_error("the browser is not the test's");
    std::vector<std::wstring> list;
    // The stub ends each address with a line feed, so splitting leaves an empty piece after the
    // last one. It is dropped, as is the empty line noted for a null address.
    for (std::wstring_view line : split(std::wstring_view(read()), L'\n'))
        if (!line.empty())
            list.emplace_back(line);
    return list;
}

// The query value as Python's urllib encodes it.
std::wstring encoded(const std::wstring& text) {
    // By default quote leaves a slash alone; the safe list given here has none, so "a/b c&d"
    // becomes a%2Fb%20c%26d. Korean letters become the percent codes of their UTF-8 bytes.
    return from_utf8(
        kit::python("import urllib.parse; print(urllib.parse.quote(sys.argv[1], safe='-._~'))", {to_utf8(text)}));
}

// Copies the fixture MP3 to a temporary file and saves a new ID3 tag there, so the fixture itself
// stays as it is. The 3 given to mutagen selects UTF-8, which can hold the Korean title and
// lyrics. The lyrics travel as an argument, so their line breaks and quotes need no escaping in
// the script.
std::wstring with_lyrics(const std::wstring& name, const std::string& lyrics) {
    const std::wstring file = kit::temp_path(name);
    kit::write_file(file, kit::read_file(kit::fixtures::mp3()));
    kit::python("from mutagen.id3 import ID3, USLT, TIT2\nt = ID3()\nt.add(TIT2(3, '곡'))\n"
                "t.add(USLT(3, 'kor', '', sys.argv[2]))\nt.save(sys.argv[1])",
                {file, lyrics});
    return file;
}

// The lyrics window hosts its browser through the test's atl.dll.
HMODULE WINAPI load_library(const wchar_t* name) {
    // Only the plug-in's import is replaced, so this call reaches the real LoadLibraryW and does
    // not come back here. Names other than atl.dll pass through unchanged. The path string lives
    // until the whole expression ends, which covers the call that uses its buffer.
    return LoadLibraryW(equal_ignoring_case(name, L"atl.dll") ? kit::program_path(L"test_atl.dll").c_str() : name);
}

// Calls the callbacks from a thread other than the test's. Each callback gets all tracks in one
// go, without a pause between them, before the next callback gets any. The join keeps the captured
// references valid and means that on return every on_track_start has finished, though what it set
// off in the window may still be pending.
void start_tracks(const std::vector<list_info>& tracks) {
    for (auto callback : components<play_callback>())
        std::thread([&] {
            for (const list_info& track : tracks)
                callback->on_track_start(nullptr, track, true);
        }).join();
}

// Callers need a window that is already shown, so a hidden one with the same title does not end
// the wait.
HWND lyrics_window() {
    return kit::wait_for_window(
        [](HWND window) { return kit::title_of(window) == L"가사 보기" && IsWindowVisible(window); });
}

// The members are built before the constructor's body runs, so the import is replaced once the
// plug-in is loaded, yet before a test can open the lyrics window.
class lyrics : public testing::Test {
protected:
    lyrics() {
        kit::replace_import(L"vumo_lyrics.dll", L"kernel32.dll", "LoadLibraryW",
                            reinterpret_cast<void*>(&load_library));
    }

    // A member only so that the write happens in time: members are built in the order of
    // declaration, so the site is stored before the libraries below start. The comma expression
    // yields true whatever the write returns.
    bool site_is_set = (settings.write(L"site", site), true);
    kit::loaded_libraries libraries{kit::stage::started};
};

// A plain TEST rather than one on the fixture, because the fixture would store a site.
TEST(lyrics_without_a_site, says_so_and_opens_no_page) {
    kit::loaded_libraries libraries(kit::stage::started);
    kit::replace_import(L"vumo_lyrics.dll", L"kernel32.dll", "LoadLibraryW", reinterpret_cast<void*>(&load_library));
    list_info track{.path = L"C:\\음악\\x.mp3", .artist = L"가수", .title = L"곡"};
    menu_named(L"Lyrics Menu2").execute(0, {&track});
    HWND window = lyrics_window();
    ASSERT_TRUE(kit::wait_until([&] { return IsWindowVisible(GetDlgItem(window, lyrics_edit)); }));
    EXPECT_EQ(window_text(GetDlgItem(window, lyrics_edit)),
              L"가사 사이트 주소가 설정되어 있지 않습니다\r\n"
              L"옵션(Ctrl+P)의 플러그인 > 기타에서 Lyrics를 고르고 환경 설정을 눌러 주소를 입력하십시오");
    kit::screenshot(L"lyrics_without_site", window);
    // The message sends the user to these two labels, so renaming either in the options tree
    // without changing the message fails here.
    for (const wchar_t* label : {L"플러그인", L"기타"})
        EXPECT_TRUE(std::ranges::any_of(
            options_tree, [&](const options_label& each) { return std::wstring_view(each.text) == label; }))
            << "the options name " << to_utf8(label);
    // navigations() throws if the stub was never loaded, so an empty list means that the browser
    // was there and was sent nowhere.
    EXPECT_THAT(navigations(), testing::IsEmpty());
}

TEST_F(lyrics, tag_lyrics_show_in_the_edit_and_a_track_without_them_shows_the_page) {
    list_info sung{.path = with_lyrics(L"노래.mp3", "첫 줄\r\n둘째 줄"), .title = L"곡"};
    menu_named(L"Lyrics Menu2").execute(0, {&sung});
    HWND window = lyrics_window();
    ASSERT_TRUE(kit::wait_until([&] { return IsWindowVisible(GetDlgItem(window, lyrics_edit)); }));
    EXPECT_EQ(window_text(GetDlgItem(window, lyrics_edit)), L"첫 줄\r\n둘째 줄");
    EXPECT_FALSE(IsWindowVisible(GetDlgItem(window, browser_control)));
    kit::screenshot(L"lyrics_window", window);

    // These characters would split or cut off the query if they went in raw: an unescaped & would
    // begin a new field and a # would end the query.
    const std::wstring title = L"봄 & \"여름\"=?#", artist = L"가수/밴드";
    start_tracks({{.path = L"C:\\음악\\x.mp3", .artist = artist, .title = title}});
    // Only the values are encoded; the question mark, equals signs and ampersand that build the
    // query stay plain.
    const std::wstring expected = std::wstring(site) + L"?song=" + encoded(title) + L"&singer=" + encoded(artist);
    ASSERT_TRUE(kit::wait_until([&] { return !navigations().empty(); }));
    EXPECT_EQ(navigations().back(), expected);
    EXPECT_TRUE(IsWindowVisible(GetDlgItem(window, browser_control)));
    EXPECT_FALSE(IsWindowVisible(GetDlgItem(window, lyrics_edit)));
}

TEST_F(lyrics, of_tracks_started_together_only_the_newest_is_shown) {
    list_info first{.path = L"C:\\음악\\1.mp3", .artist = L"a", .title = L"하나"};
    menu_named(L"Lyrics Menu2").execute(0, {&first});
    // Called only for its wait; the handle is not needed.
    lyrics_window();
    ASSERT_TRUE(kit::wait_until([&] { return navigations().size() == 1; }));

    // The third track has neither artist nor title, only a path.
    start_tracks(
        {{.artist = L"b", .title = L"둘"}, {.artist = L"c", .title = L"셋"}, {.path = L"C:\\음악\\이름 없는 곡.mp3"}});
    ASSERT_TRUE(kit::wait_until([&] { return navigations().size() >= 2; }));
    // The second address may come before a late one for an overtaken track, so the loop runs on
    // for 700 ms before the count is taken. Exactly two must remain: the first track's and the
    // newest one's.
    kit::pump_for(700);
    ASSERT_EQ(navigations().size(), 2u);
    // With no tags, song and singer stay empty and a title field carries the file's name without
    // folder and extension.
    EXPECT_EQ(navigations()[1], std::wstring(site) + L"?song=&singer=&title=" + encoded(L"이름 없는 곡"));
}

TEST_F(lyrics, the_window_keeps_a_least_size_and_the_view_menu_closes_it) {
    // Smaller than the window may be, to show that a stored size is held to the minimum too.
    settings.write_int(L"window_width", 100);
    settings.write_int(L"window_height", 100);
    menu_named(L"Lyrics Menu").execute(0, {});
    HWND window = lyrics_window();
    EXPECT_TRUE(menu_named(L"Lyrics Menu").is_checked(0));
    // Asks for 150 by 120 from outside, as a program rather than a user would; the window must
    // still end up at 200 or more each way.
    SetWindowPos(window, nullptr, 0, 0, 150, 120, SWP_NOMOVE | SWP_NOZORDER);
    RECT frame{};
    // The lambda fills frame by reference, so the check after the loop sees the rectangle that
    // ended the wait.
    ASSERT_TRUE(kit::wait_until([&] {
        GetWindowRect(window, &frame);
        return frame.right - frame.left >= 200 && frame.bottom - frame.top >= 200;
    }));
    EXPECT_EQ(frame.right - frame.left, 200);
    EXPECT_EQ(navigations().back(), std::wstring(site) + L"?") << "no track is at hand";

    // The same menu item opens and closes the window, and its tick follows.
    menu_named(L"Lyrics Menu").execute(0, {});
    ASSERT_TRUE(kit::wait_until([&] { return !IsWindow(window); }));
    EXPECT_FALSE(menu_named(L"Lyrics Menu").is_checked(0));
    // Closing stores the size the window really had, which replaces the 100 written above.
    EXPECT_EQ(settings.read_int(L"window_width"), 200);
}

using edges = std::array<LONG, 4>;

// RECT has no equality operator; std::array has one, and GoogleTest can print it when a comparison
// fails.
edges edges_of(const RECT& rect) {
    return {rect.left, rect.top, rect.right, rect.bottom};
}

SIZE size_of(HWND window) {
    RECT frame{};
    GetWindowRect(window, &frame);
    return {frame.right - frame.left, frame.bottom - frame.top};
}

// The part of the window that its outline leaves on the screen, in window coordinates.
edges outline_of(HWND window) {
    RECT box{};
    // GetWindowRgn copies into a region that must exist already, hence the empty one. The copy
    // belongs to this function and is deleted below; the window's own region is not touched.
    const HRGN outline = CreateRectRgn(0, 0, 0, 0);
    // A window without a region gives ERROR and leaves the box all zero. The box is the bounding
    // rectangle, so rounded corners do not show in it; outline_holds tests those.
    if (GetWindowRgn(window, outline) != ERROR)
        GetRgnBox(outline, &box);
    DeleteObject(outline);
    return edges_of(box);
}

// The point counts from the window's top left corner. A window without a region gives false, so a
// missing outline fails the test of the window's centre.
bool outline_holds(HWND window, POINT point) {
    const HRGN outline = CreateRectRgn(0, 0, 0, 0);
    const bool held = GetWindowRgn(window, outline) != ERROR && PtInRegion(outline, point.x, point.y);
    DeleteObject(outline);
    return held;
}

edges child_place(HWND window, int id) {
    RECT place{};
    GetWindowRect(GetDlgItem(window, id), &place);
    // The rectangle is passed as two points, so both corners move from screen coordinates to the
    // window's client coordinates.
    MapWindowPoints(nullptr, window, reinterpret_cast<POINT*>(&place), 2);
    return edges_of(place);
}

// Pixels much brighter than the dark caption bar: the drawn title.
size_t bright_pixels(const kit::picture& shot, const RECT& area) {
    size_t count = 0;
    // Each comparison adds 0 or 1. The three channels must sum to more than 450: a grey of 200
    // gives 600 and counts, a grey of 40 gives 120 and does not. The right and bottom edges are
    // exclusive.
    for (int y = area.top; y < area.bottom; ++y)
        for (int x = area.left; x < area.right; ++x)
            count += GetRValue(shot.at(x, y)) + GetGValue(shot.at(x, y)) + GetBValue(shot.at(x, y)) > 3 * 150;
    return count;
}

TEST_F(lyrics, draws_its_own_frame_with_the_title_which_follows_a_resize_and_closes_by_its_button) {
    list_info track{.path = L"C:\\음악\\x.mp3", .artist = L"가수", .title = L"곡"};
    menu_named(L"Lyrics Menu2").execute(0, {&track});
    HWND window = lyrics_window();
    EXPECT_FALSE(GetWindowLongW(window, GWL_STYLE) & (WS_CAPTION | WS_THICKFRAME)) << "no system frame";
    const SIZE first = size_of(window);
    EXPECT_EQ(first.cx, 420);
    EXPECT_EQ(first.cy, 520);
    EXPECT_EQ(outline_of(window), (edges{0, 0, first.cx, first.cy}));
    EXPECT_FALSE(outline_holds(window, {0, 0})) << "the corners are rounded off";
    EXPECT_TRUE(outline_holds(window, {first.cx / 2, first.cy / 2}));
    // The page keeps margins of 18 at the sides, 32 above and 22 below: in a window of 420 by 520
    // it spans 18 to 402 and 32 to 498.
    EXPECT_EQ(child_place(window, browser_control), (edges{18, 32, first.cx - 18, first.cy - 22}));

    kit::activate(window);
    const kit::picture shot = kit::screenshot(L"lyrics_window_page", window);
    const size_t long_title = bright_pixels(shot, {14, 7, first.cx - 15, 21});
    // "가사창" alone takes up a little of the strip; the site's address makes it much longer.
    EXPECT_GT(long_title, bright_pixels(shot, {14, 7, 50, 21}) * 3) << "the title and the site are written in";

    // Three pixels inside the lower right corner. Dragging it by 120 and 100 should turn 420 by
    // 520 into about 300 by 420.
    const POINT grip = kit::point_in(window, first.cx - 3, first.cy - 3);
    kit::drag(grip, {grip.x - 120, grip.y - 100});
    ASSERT_TRUE(kit::wait_until([&] { return size_of(window).cx < first.cx - 100; }));
    // The edges come to the pointer, which held the grip a few pixels in.
    const SIZE second = size_of(window);
    EXPECT_NEAR(second.cx, first.cx - 120, 3);
    EXPECT_NEAR(second.cy, first.cy - 100, 3);
    EXPECT_EQ(outline_of(window), (edges{0, 0, second.cx, second.cy})) << "the outline follows the window";
    EXPECT_FALSE(outline_holds(window, {second.cx - 1, second.cy - 1}));
    EXPECT_EQ(child_place(window, browser_control), (edges{18, 32, second.cx - 18, second.cy - 22}));
    kit::screenshot(L"lyrics_window_resized", window);

    // The sheet gives the button's place at the design width, and the button keeps its distance
    // from the right edge. The click therefore goes to the current width less that distance, while
    // the height needs no conversion.
    const RECT& close = lyrics_sheet::close.place;
    const int from_right = lyrics_sheet::design.right - (close.left + close.right) / 2;
    kit::click(kit::point_in(window, second.cx - from_right, (close.top + close.bottom) / 2));
    ASSERT_TRUE(kit::wait_until([&] { return !IsWindow(window); }));
    EXPECT_FALSE(menu_named(L"Lyrics Menu").is_checked(0));
    EXPECT_EQ(settings.read_int(L"window_width"), second.cx);
}

// Stores no site, so the first page opened shows the defaults. The optionals allow a restart
// within a test; since libraries is declared first it is destroyed last, after the container that
// shows the plug-in's page.
class lyrics_page : public testing::Test {
protected:
    form& open_page() {
        container.emplace(L"Others", L"Lyrics");
        container->create(nullptr, false, nullptr);
        kit::activate(container->hwnd);
        // release() gives up the loop's hold on the page, so the pointer outlives the loop. The
        // dynamic_cast reaches the form behind the config_page interface and gives null if there
        // is none.
        for (auto candidate : components<config_page>())
            if (candidate->get_name() == std::wstring_view(L"Lyrics"))
                page = dynamic_cast<form*>(candidate.release());
        if (!page || !page->hwnd)
            throw std::runtime_error("no lyrics page");
        return *page;
    }

    // Returns the text of the message box that refuses the input, or an empty string if none comes
    // within 1.5 seconds. The box is answered alongside because apply() on the page does not
    // return while the box is open.
    std::wstring apply() {
        std::wstring complaint;
        kit::meanwhile([&] { dynamic_cast<config_page*>(page)->apply(); },
                       [&] {
                           HWND box = nullptr;
                           (void)kit::wait_until([&] { return (box = kit::shown_box(GetCurrentProcessId())); }, 1500);
                           if (box) {
                               // The text is read before the box is told to close, since its
                               // controls go with it. The message is posted, so this side does not
                               // wait for the box to handle it.
                               complaint = window_text(GetDlgItem(box, 0xFFFF));
                               PostMessageW(box, WM_COMMAND, IDOK, 0);
                           }
                       });
        return complaint;
    }

    // The window is destroyed while the container still exists to take its messages. The page
    // pointer is cleared because the page is no longer open; open_page finds it anew.
    void close_page() {
        DestroyWindow(container->hwnd);
        container.reset();
        page = nullptr;
    }

    std::optional<kit::loaded_libraries> libraries{std::in_place, kit::stage::started};
    std::optional<config_container> container;
    form* page = nullptr;
};

TEST_F(lyrics_page, starts_with_the_defaults_and_keeps_what_was_applied_across_a_restart) {
    form& fresh = open_page();
    EXPECT_FALSE(fresh.checked(IDC_AUTO_SHOW));
    EXPECT_TRUE(fresh.checked(IDC_PREFER_TAG));
    EXPECT_EQ(fresh.text(IDC_SITE), L"") << "no site is known";
    EXPECT_THAT(fresh.text(IDC_QUERY), testing::StartsWith(L"song=%title%&singer=%artist%"));
    kit::screenshot(L"lyrics_page", container->hwnd);

    fresh.set_text(IDC_SITE, L"http://other.example/find");
    fresh.set_text(IDC_QUERY, L"");
    fresh.set_checked(IDC_AUTO_SHOW, true);
    // The empty query is refused only after the site has been stored, while auto_show is not
    // reached: reading it still gives the fallback "unsaved".
    EXPECT_EQ(apply(), L"가사 정보를 찾기 위한 쿼리 문자열을 입력하십시오");
    EXPECT_EQ(settings.read(L"site"), L"http://other.example/find");
    EXPECT_EQ(settings.read(L"auto_show", L"unsaved"), L"unsaved");
    fresh.set_text(IDC_SITE, L"");
    EXPECT_EQ(apply(), L"가사 정보를 찾기 위한 쿼리 문자열을 입력하십시오");
    EXPECT_EQ(settings.read(L"site"), L"") << "no site is a choice too";

    fresh.set_text(IDC_SITE, L"http://other.example/find");
    fresh.set_text(IDC_QUERY, L"q=%title%");
    EXPECT_EQ(apply(), L"");
    // The page must be closed before the libraries go, as its window runs their code.
    close_page();
    libraries.reset();
    libraries.emplace(kit::stage::started);

    form& again = open_page();
    EXPECT_EQ(again.text(IDC_SITE), L"http://other.example/find");
    EXPECT_EQ(again.text(IDC_QUERY), L"q=%title%");
    EXPECT_TRUE(again.checked(IDC_AUTO_SHOW));

    // The reset needs an apply after it; the stored values are read only then.
    dynamic_cast<config_page*>(page)->reset();
    EXPECT_EQ(apply(), L"");
    EXPECT_EQ(settings.read(L"site"), L"");
    EXPECT_EQ(settings.read(L"auto_show"), L"0");
    EXPECT_EQ(settings.read(L"tag"), L"1");
    EXPECT_THAT(settings.read(L"query"), testing::StartsWith(L"song=%title%"));
}

} // namespace

TEST_F(lyrics_page, an_apply_without_changes_keeps_the_settings_file_byte_for_byte) {
    kit::store_settings(L"vumo_lyrics.dll", L"site=http://127.0.0.1/가사.html\nquery=q=%title%\nauto_show=1\ntag=0");
    // The settings were changed behind the running plug-in, so it is restarted to read them. The
    // snapshot comes after the start, so whatever starting writes is not blamed on the apply.
    libraries.reset();
    libraries.emplace(kit::stage::started);
    const std::string before = kit::settings_file();

    open_page();
    EXPECT_EQ(apply(), L"");

    EXPECT_EQ(kit::settings_file(), before);
}

TEST_F(lyrics, gives_a_new_file_its_place_in_order_and_opens_where_it_was_kept) {
    // Returns the window's rectangle as it was while open. The checks inside are EXPECT and not
    // ASSERT, because ASSERT needs a function that returns void. Waiting for the window to go
    // makes sure that the next step does not meet it half closed.
    const auto open_and_close = [] {
        menu_named(L"Lyrics Menu").execute(0, {});
        HWND window = lyrics_window();
        kit::activate(window);
        const RECT opened_at = screen_rect_of(window);
        menu_named(L"Lyrics Menu").execute(0, {});
        EXPECT_TRUE(kit::wait_until([&] { return !IsWindow(window); }));
        return opened_at;
    };
    // Nothing is stored yet, so this round shows the default size and writes the place on closing.
    const RECT first = open_and_close();
    EXPECT_THAT(kit::settings_keys("vumo_lyrics.dll"),
                testing::IsSupersetOf({"window_x", "window_y", "window_width", "window_height"}));
    EXPECT_EQ(std::pair(width_of(first), height_of(first)), std::pair(420, 520));
    EXPECT_EQ(settings.read(L"window_width"), L"420");
    EXPECT_EQ(settings.read(L"window_height"), L"520");

    kit::store_settings(L"vumo_lyrics.dll", L"window_x=40\nwindow_y=30\nwindow_width=300\nwindow_height=250");
    const std::string before = kit::settings_file();
    const RECT second = open_and_close();
    EXPECT_EQ(std::tuple(second.left, second.top, width_of(second), height_of(second)), std::tuple(40, 30, 300, 250));
    // Closing a window that was not moved must write back the same values and leave the rest of
    // the file alone.
    EXPECT_EQ(kit::settings_file(), before);
}

TEST_F(lyrics, a_place_kept_beyond_the_screen_opens_within_reach) {
    kit::store_settings(L"vumo_lyrics.dll", L"window_x=5000\nwindow_y=-3000\nwindow_width=300\nwindow_height=250");
    menu_named(L"Lyrics Menu").execute(0, {});
    const RECT opened = screen_rect_of(lyrics_window());
    RECT area{};
    SystemParametersInfoW(SPI_GETWORKAREA, 0, &area, 0);

    // The window comes back just as far as needed and keeps its size. On a work area from 0,0 to
    // 1920,1040 it would open with its left edge at 1620 and its top at 0.
    EXPECT_EQ(std::tuple(opened.right, opened.top, width_of(opened), height_of(opened)),
              std::tuple(area.right, area.top, 300, 250));
}
