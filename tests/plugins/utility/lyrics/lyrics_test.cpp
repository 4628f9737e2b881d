#include "common/core/config_section.h"
#include "common/core/core.h"
#include "common/core/text.h"
#include "common/ui/config_container.h"
#include "common/ui/form.h"
#include "common/ui/window.h"
#include "contracts/menu_group.h"
#include "contracts/play_callback.h"
#include "tests/kit/desktop.h"
#include "tests/kit/files.h"
#include "tests/kit/fixtures.h"
#include "tests/kit/imports.h"
#include "tests/kit/libraries.h"
#include "tests/kit/screenshot.h"
#include "tests/kit/tools.h"
#include "tests/kit/wait.h"

#include <gmock/gmock.h>

#include <thread>

namespace {

constexpr int browser_control = 1002, lyrics_edit = 1003;
constexpr const wchar_t* site = L"http://lyrics.test/lyrics.html";

const config_section settings(L"vumo_lyrics.dll");

menu_group& menu_named(std::wstring_view name) {
    for (auto group : components<menu_group>())
        if (group->get_name() == name)
            return *group.release(); // static
    throw std::runtime_error("no such menu");
}

// The addresses that the hosted browser was sent to, in order.
std::vector<std::wstring> navigations() {
    using reader = const wchar_t* (*)();
    const auto read = reinterpret_cast<reader>(
        reinterpret_cast<void*>(GetProcAddress(GetModuleHandleW(L"test_atl.dll"), "all_navigations")));
    if (!read)
        throw std::runtime_error("the browser is not the test's");
    std::vector<std::wstring> list;
    for (std::wstring_view line : split(std::wstring_view(read()), L'\n'))
        if (!line.empty())
            list.emplace_back(line);
    return list;
}

// The query value as Python's urllib encodes it.
std::wstring encoded(const std::wstring& text) {
    return from_utf8(
        kit::python("import urllib.parse; print(urllib.parse.quote(sys.argv[1], safe='-._~'))", {to_utf8(text)}));
}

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
    return LoadLibraryW(equal_ignoring_case(name, L"atl.dll") ? kit::program_path(L"test_atl.dll").c_str() : name);
}

void start_tracks(const std::vector<list_info>& tracks) {
    for (auto callback : components<play_callback>())
        std::thread([&] {
            for (const list_info& track : tracks)
                callback->on_track_start(nullptr, track, true);
        }).join();
}

HWND lyrics_window() {
    return kit::wait_for_window(
        [](HWND window) { return kit::title_of(window).starts_with(L"가사창") && IsWindowVisible(window); });
}

class lyrics : public testing::Test {
protected:
    lyrics() {
        kit::replace_import(L"vumo_lyrics.dll", L"kernel32.dll", "LoadLibraryW",
                            reinterpret_cast<void*>(&load_library));
    }

    bool site_is_set = (settings.write(L"site", site), true);
    kit::loaded_libraries libraries{kit::stage::started};
};

TEST(lyrics_without_a_site, says_so_and_opens_no_page) {
    kit::loaded_libraries libraries(kit::stage::started);
    kit::replace_import(L"vumo_lyrics.dll", L"kernel32.dll", "LoadLibraryW", reinterpret_cast<void*>(&load_library));
    list_info track{.path = L"C:\\음악\\x.mp3", .artist = L"가수", .title = L"곡"};
    menu_named(L"Lyrics Menu2").execute(0, {&track});
    HWND window = lyrics_window();
    ASSERT_TRUE(kit::wait_until([&] { return IsWindowVisible(GetDlgItem(window, lyrics_edit)); }));
    EXPECT_EQ(window_text(GetDlgItem(window, lyrics_edit)), L"가사 사이트 주소가 설정되어 있지 않습니다");
    EXPECT_EQ(kit::title_of(window), L"가사창");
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

    const std::wstring title = L"봄 & \"여름\"=?#", artist = L"가수/밴드";
    start_tracks({{.path = L"C:\\음악\\x.mp3", .artist = artist, .title = title}});
    const std::wstring expected = std::wstring(site) + L"?song=" + encoded(title) + L"&singer=" + encoded(artist);
    ASSERT_TRUE(kit::wait_until([&] { return !navigations().empty(); }));
    EXPECT_EQ(navigations().back(), expected);
    EXPECT_TRUE(IsWindowVisible(GetDlgItem(window, browser_control)));
    EXPECT_FALSE(IsWindowVisible(GetDlgItem(window, lyrics_edit)));
}

TEST_F(lyrics, of_tracks_started_together_only_the_newest_is_shown) {
    list_info first{.path = L"C:\\음악\\1.mp3", .artist = L"a", .title = L"하나"};
    menu_named(L"Lyrics Menu2").execute(0, {&first});
    lyrics_window();
    ASSERT_TRUE(kit::wait_until([&] { return navigations().size() == 1; }));

    start_tracks(
        {{.artist = L"b", .title = L"둘"}, {.artist = L"c", .title = L"셋"}, {.path = L"C:\\음악\\이름 없는 곡.mp3"}});
    ASSERT_TRUE(kit::wait_until([&] { return navigations().size() >= 2; }));
    kit::pump_for(700);
    ASSERT_EQ(navigations().size(), 2u);
    EXPECT_EQ(navigations()[1], std::wstring(site) + L"?song=&singer=&title=" + encoded(L"이름 없는 곡"));
}

TEST_F(lyrics, the_window_keeps_a_least_size_and_the_view_menu_closes_it) {
    settings.write_int(L"window_width", 100);
    settings.write_int(L"window_height", 100);
    menu_named(L"Lyrics Menu").execute(0, {});
    HWND window = lyrics_window();
    EXPECT_TRUE(menu_named(L"Lyrics Menu").is_checked(0));
    SetWindowPos(window, nullptr, 0, 0, 150, 120, SWP_NOMOVE | SWP_NOZORDER);
    RECT frame{};
    ASSERT_TRUE(kit::wait_until([&] {
        GetWindowRect(window, &frame);
        return frame.right - frame.left >= 200 && frame.bottom - frame.top >= 200;
    }));
    EXPECT_EQ(frame.right - frame.left, 200);
    EXPECT_EQ(navigations().back(), std::wstring(site) + L"?") << "no track is at hand";

    menu_named(L"Lyrics Menu").execute(0, {});
    ASSERT_TRUE(kit::wait_until([&] { return !IsWindow(window); }));
    EXPECT_FALSE(menu_named(L"Lyrics Menu").is_checked(0));
    EXPECT_EQ(settings.read_int(L"window_width"), 200);
}

class lyrics_page : public testing::Test {
protected:
    form& open_page() {
        container.emplace(L"Others", L"Lyrics");
        container->create(nullptr, false, nullptr);
        kit::activate(container->hwnd);
        for (auto candidate : components<config_page>())
            if (candidate->get_name() == std::wstring_view(L"Lyrics"))
                page = dynamic_cast<form*>(candidate.release());
        if (!page || !page->hwnd)
            throw std::runtime_error("no lyrics page");
        return *page;
    }

    std::wstring apply() {
        std::wstring complaint;
        kit::meanwhile([&] { dynamic_cast<config_page*>(page)->apply(); },
                       [&] {
                           HWND box = nullptr;
                           (void)kit::wait_until(
                               [&] {
                                   for (HWND window : kit::visible_windows(GetCurrentProcessId()))
                                       if (kit::title_of(window) == L"VuMo Player" && GetDlgItem(window, 0xFFFF))
                                           box = window;
                                   return box != nullptr;
                               },
                               1500);
                           if (box) {
                               complaint = window_text(GetDlgItem(box, 0xFFFF));
                               PostMessageW(box, WM_COMMAND, IDOK, 0);
                           }
                       });
        return complaint;
    }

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
    EXPECT_FALSE(fresh.checked(1011));
    EXPECT_TRUE(fresh.checked(1002));
    EXPECT_EQ(fresh.text(1005), L"") << "no site is known";
    EXPECT_THAT(fresh.text(1007), testing::StartsWith(L"song=%title%&singer=%artist%"));
    kit::screenshot(L"lyrics_page", container->hwnd);

    fresh.set_text(1005, L"http://other.example/find");
    fresh.set_text(1007, L"");
    fresh.set_checked(1011, true);
    EXPECT_EQ(apply(), L"가사 정보를 찾기 위한 쿼리 문자열을 입력하십시오");
    EXPECT_EQ(settings.read(L"site"), L"http://other.example/find");
    EXPECT_EQ(settings.read(L"auto_show", L"unsaved"), L"unsaved");
    fresh.set_text(1005, L"");
    EXPECT_EQ(apply(), L"가사 정보를 찾기 위한 쿼리 문자열을 입력하십시오");
    EXPECT_EQ(settings.read(L"site"), L"") << "no site is a choice too";

    fresh.set_text(1005, L"http://other.example/find");
    fresh.set_text(1007, L"q=%title%");
    EXPECT_EQ(apply(), L"");
    close_page();
    libraries.reset();
    libraries.emplace(kit::stage::started);

    form& again = open_page();
    EXPECT_EQ(again.text(1005), L"http://other.example/find");
    EXPECT_EQ(again.text(1007), L"q=%title%");
    EXPECT_TRUE(again.checked(1011));

    dynamic_cast<config_page*>(page)->reset();
    EXPECT_EQ(apply(), L"");
    EXPECT_EQ(settings.read(L"site"), L"");
    EXPECT_EQ(settings.read(L"auto_show"), L"0");
    EXPECT_EQ(settings.read(L"tag"), L"1");
    EXPECT_THAT(settings.read(L"query"), testing::StartsWith(L"song=%title%"));
}

} // namespace
