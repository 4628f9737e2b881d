// The layouts of the record and cast windows, their settings buttons, the buttons of their pages and the voice switch,
// worked with the mouse as a user works them.
#include "common/core/core.h"
#include "common/ui/config_container.h"
#include "contracts/action_set.h"
#include "contracts/config_page.h"
#include "contracts/play_manager.h"
#include "contracts/session_manager.h"
#include "session/session_control.h"
#include "session/session_settings.h"
#include "session/windows/voice_effect_window.h"
#include "tests/kit/audio.h"
#include "tests/kit/desktop.h"
#include "tests/kit/files.h"
#include "tests/kit/libraries.h"
#include "tests/kit/screenshot.h"
#include "tests/kit/wait.h"
#include "tests/session/playing_music.h"

#include <gmock/gmock.h>

#include <functional>
#include <set>

namespace {

// Answers to the name of the capture device's page, so that the pages' device buttons can be seen to open it.
class device_page final : public static_component<config_page> {
public:
    // A plain static control is enough, because the tests look only at the container around the
    // page and at who owns it.
    HWND create(HWND parent, COLORREF, int, COLORREF, int) override {
        return CreateWindowExW(0, L"STATIC", L"device", WS_CHILD | WS_VISIBLE, 0, 0, 200, 80, parent, nullptr, nullptr,
                               nullptr);
    }
    // The buttons that lead to the device page find it by this name, and the container shows it in
    // its title as "Record Device 설정".
    const wchar_t* get_name() override { return L"Record Device"; }
    const wchar_t* get_parent_name() override { return nullptr; }
    const wchar_t* get_module_path() override { return L""; }
    void apply() override {}
    void reset() override {}
};
static_component_registrar<device_page> device_page_record;

// The outer size, with any frame and caption included. The heights expected below are measured
// this way.
SIZE size_of(HWND window) {
    RECT place;
    GetWindowRect(window, &place);
    return {place.right - place.left, place.bottom - place.top};
}

// Where a child lies within its top-level window.
RECT place_in_window(HWND child) {
    // Both rectangles are in screen coordinates, so subtracting the corner of the top-level window
    // makes the result independent of where that window stands. GA_ROOT reaches that window
    // however deep the child lies.
    RECT place, outer;
    GetWindowRect(child, &place);
    GetWindowRect(GetAncestor(child, GA_ROOT), &outer);
    OffsetRect(&place, -outer.left, -outer.top);
    return place;
}

// Finds a control at any depth, where GetDlgItem sees only direct children. The controls of a
// settings page need this, since they lie inside the page and the page inside its container. Gives
// null if no control has the id.
HWND descendant(HWND root, int id) {
    struct search {
        int id;
        HWND found = nullptr;
    } wanted{id};
    // The callback captures nothing, as a Windows callback must, so the wanted id and the result
    // travel through the LPARAM. Returning FALSE ends the search at the first match.
    EnumChildWindows(
        root,
        [](HWND child, LPARAM data) CALLBACK {
            auto& wanted = *reinterpret_cast<search*>(data);
            if (GetDlgCtrlID(child) != wanted.id)
                return TRUE;
            wanted.found = child;
            return FALSE;
        },
        reinterpret_cast<LPARAM>(&wanted));
    return wanted.found;
}

// Looks at direct children only, in their z-order, and gives the first with exactly this title, or
// null. That is enough for the buttons of a container, which are not part of the page.
HWND child_titled(HWND parent, const wchar_t* title) {
    for (HWND child = GetWindow(parent, GW_CHILD); child; child = GetWindow(child, GW_HWNDNEXT))
        if (kit::title_of(child) == title)
            return child;
    return nullptr;
}

// Counts the visible windows of this process alone, so a window of the same title in another
// program does not matter. Each comparison adds 0 or 1.
int windows_titled(const std::wstring& title) {
    int count = 0;
    for (HWND window : kit::visible_windows(GetCurrentProcessId()))
        count += kit::title_of(window) == title;
    return count;
}

// The key bindings written by the tests further down name the same two ids as text, so the ids
// must stay alike in both places.
constexpr GUID cast_set = make_guid("{6BB38C05-4DC3-4287-A19C-CE357A14AAD9}");
constexpr GUID record_set = make_guid("{65245352-B68E-4ECC-A710-DE04924B6A6C}");

// get_set_id() gives a pointer, so the ids are compared by value and not by address.
component_ptr<action_set> actions_of(const GUID& set_id) {
    return find_component<action_set>([&](action_set& each) { return *each.get_set_id() == set_id; });
}

// For windows that close on WM_CLOSE. A fatal failure in here returns only from this helper, and
// the calling test goes on.
void close_window(HWND window) {
    PostMessageW(window, WM_CLOSE, 0, 0);
    ASSERT_TRUE(kit::wait_until([&] { return !IsWindow(window); }));
}

// Offers each message to the open dialogs first, as the host's loop does, for as long as it lives.
struct host_key_handling {
    host_key_handling() {
        kit::set_message_filter([](MSG& message) {
            // Works on a copy of the list, because a dialog that closes on the key may drop out of
            // the list while it is being walked. The first dialog that handles the message ends
            // the round, and the message then counts as dealt with.
            return std::ranges::any_of(std::vector(*core::get_dlglist()),
                                       [&](dialog* open) { return open->pretranslate_message(&message); });
        });
    }
    // The filter has to go before the libraries that own the dialogs. The tests therefore declare
    // this object after the libraries, since locals are destroyed in reverse order.
    ~host_key_handling() { kit::set_message_filter({}); }
};

// Takes one cast window through its three heights, 339 for the full layout, 286 with the sound
// card and 108 for the mini one. In each it checks that the title box has moved along, and in the
// mini one that the buttons still answer at their new places.
TEST(cast_window, switches_between_its_full_sound_card_and_mini_layouts) {
    kit::loaded_libraries libraries(kit::stage::initialised);
    settings.edit([&](session_settings& s) {
        // Without a fade, the voice clicks in the mini layout have no duration to wait out.
        s.cast.fade_duration = 0;
        s.cast_metas = {L"지금은 음악 시간"};
    });
    const HWND window = first_component<session_manager>()->open_cast_window();
    ASSERT_TRUE(window);
    kit::activate(window);
    const HWND titles = GetDlgItem(window, 1056);
    EXPECT_EQ(size_of(window).cy, 339);
    EXPECT_EQ(place_in_window(titles).top, 300);
    kit::screenshot(L"cast_window_full", window);

    // This one button leads into the mini layout and back out of it. It keeps its place in every
    // layout, so the same point is used each time.
    kit::click(kit::point_in(window, 258, 18));
    ASSERT_TRUE(kit::wait_until([&] { return size_of(window).cy == 108; }));
    EXPECT_EQ(place_in_window(titles).top, 63);
    EXPECT_TRUE(IsWindowVisible(titles));
    kit::move_mouse(kit::point_in(window, 150, 100));
    kit::screenshot(L"cast_window_mini", window);

    // The repeat-time menu opens below its button, wherever the layout puts it.
    settings.set(&session_settings::cast_meta_time, 2);
    // An open popup menu runs a message loop of its own, so the menu has to be worked from the
    // second function while the click is still being handled.
    kit::meanwhile([&] { kit::click(kit::point_in(window, 275, 71)); },
                   [&] {
                       const HWND menu = kit::wait_for_window(L"#32768");
                       RECT place, outer;
                       GetWindowRect(menu, &place);
                       GetWindowRect(window, &outer);
                       // Measured from the top of the window, so it holds wherever the window
                       // stands. The button was clicked at 71 and the menu is expected to open
                       // just below it, at 79.
                       EXPECT_NEAR(place.top - outer.top, 79, 2);
                       // In a menu that has just opened, Up goes to the last entry. Choosing it
                       // stores 6, which differs from the 2 set beforehand and so proves that the
                       // choice arrived.
                       kit::press_key("Up");
                       kit::press_key("Return");
                   });
    EXPECT_EQ(settings.get().cast_meta_time, 6);

    // The voice button has its own place in the mini layout.
    kit::click(kit::point_in(window, 38, 71));
    ASSERT_TRUE(kit::wait_until([] { return sessions().is_voice_on(); }));
    kit::click(kit::point_in(window, 38, 71));
    ASSERT_TRUE(kit::wait_until([] { return !sessions().is_voice_on(); }));

    // The mixing method and the sliders belong to the full layout.
    const auto actions = actions_of(cast_set);
    settings.edit([&](session_settings& s) { s.cast.fade_duration = 500; });
    // In the mini layout these three must do nothing. Action 14 is the telling one: it shortens
    // the fade by 25 in the full layout, as is shown a few lines on.
    for (int index : {8, 14, 22})
        actions->execute(index, {});
    // Gives any change that was only queued the time to arrive. Without it, the two checks could
    // pass merely by being early.
    kit::pump_messages();
    EXPECT_EQ(settings.get().cast.mixing, 0);
    EXPECT_EQ(settings.get().cast.fade_duration, 500);

    // The action behind the layout button, here used to return to the full layout.
    actions->execute(4, {});
    ASSERT_TRUE(kit::wait_until([&] { return size_of(window).cy == 339; }));
    // The same action as before now takes 500 to 475, so it was the layout that held it back and
    // not a wrong index.
    actions->execute(14, {});
    EXPECT_TRUE(kit::wait_until([] { return settings.get().cast.fade_duration == 475; }));

    // Chooses the other mixing method, and the window shrinks from 339 to 286 with it.
    kit::click(kit::point_in(window, 25, 161));
    ASSERT_TRUE(kit::wait_until([] { return settings.get().cast.mixing == 1; }));
    EXPECT_TRUE(kit::wait_until([&] { return size_of(window).cy == 286; }));
    EXPECT_EQ(place_in_window(titles).top, 248);
    kit::move_mouse(kit::point_in(window, 150, 100));
    kit::screenshot(L"cast_window_sound_card", window);

    // The mini layout of either method is the same, and the method stays.
    kit::click(kit::point_in(window, 258, 18));
    ASSERT_TRUE(kit::wait_until([&] { return size_of(window).cy == 108; }));
    // Coming back to 286 and not to 339 is what shows that the method was remembered.
    kit::click(kit::point_in(window, 258, 18));
    ASSERT_TRUE(kit::wait_until([&] { return size_of(window).cy == 286; }));
    kit::click(kit::point_in(window, 25, 144));
    ASSERT_TRUE(kit::wait_until([] { return settings.get().cast.mixing == 0; }));
    close_window(window);
    // The title set at the start must outlast each change of layout and the closing of the window.
    EXPECT_EQ(settings.get().cast_metas, std::vector<std::wstring>{L"지금은 음악 시간"});
}

// One round of the settings test. The text in typed goes into the control with the id field, and
// stored reads the same setting back as text: 8123 is typed, kept as the number cast_port and
// compared as "8123" again. The button and the action are two ways to the same container.
struct settings_case {
    const wchar_t* name;
    HWND (session_manager::*open)();
    POINT button;
    GUID set_id;
    int action;
    const wchar_t* container;
    int field;
    const wchar_t* typed;
    std::function<std::wstring()> stored;
};

class settings_button : public testing::TestWithParam<settings_case> {};

// Opens the container once by mouse, tries to open a second one in both ways, applies a value, and
// finally closes the main window over a container that is still open.
TEST_P(settings_button, opens_its_page_once_and_stores_what_it_applies) {
    kit::loaded_libraries libraries(kit::stage::initialised);
    const settings_case& wanted = GetParam();
    // The member pointer is applied to the plain pointer from get(). The same line serves both
    // windows, because the row says which opener to call.
    const HWND window = (first_component<session_manager>().get()->*wanted.open)();
    ASSERT_TRUE(window);
    kit::activate(window);
    kit::click(kit::point_in(window, wanted.button.x, wanted.button.y));
    const HWND container = kit::wait_for_window(wanted.container);
    // Ownership is what the end of the test relies on: Windows destroys the owned windows together
    // with their owner.
    EXPECT_EQ(GetWindow(container, GW_OWNER), window);
    kit::click(kit::point_in(window, wanted.button.x, wanted.button.y));
    actions_of(wanted.set_id)->execute(wanted.action, {});
    // There is no event to wait for when nothing should happen, so a second container is given 300
    // ms to turn up before the windows are counted.
    kit::pump_for(300);
    EXPECT_EQ(windows_titled(wanted.container), 1);
    kit::screenshot((std::wstring(wanted.name) + L"_settings").c_str(), container);

    // The field lies inside the page and needs the deep search, while the button below is a direct
    // child of the container.
    SetWindowTextW(descendant(container, wanted.field), wanted.typed);
    kit::click(kit::centre_of(child_titled(container, L"확인")));
    ASSERT_TRUE(kit::wait_until([&] { return !IsWindow(container); }));
    EXPECT_EQ(wanted.stored(), wanted.typed);

    // Once closed, it opens again; and it goes with its window.
    actions_of(wanted.set_id)->execute(wanted.action, {});
    const HWND again = kit::wait_for_window(wanted.container);
    close_window(window);
    // Needs no wait, since an owned window is destroyed before its owner is gone.
    EXPECT_FALSE(IsWindow(again));
}

INSTANTIATE_TEST_SUITE_P(session_windows, settings_button,
                         testing::Values(settings_case{L"cast",
                                                       &session_manager::open_cast_window,
                                                       {192, 31},
                                                       cast_set,
                                                       5,
                                                       L"Cast 설정",
                                                       1010,
                                                       L"8123",
                                                       [] { return std::to_wstring(settings.get().cast_port); }},
                                         settings_case{L"record",
                                                       &session_manager::open_record_window,
                                                       {105, 48},
                                                       record_set,
                                                       6,
                                                       L"Record 설정",
                                                       1013,
                                                       L"오늘의 녹음",
                                                       [] { return settings.get().record.file; }}),
                         [](const auto& info) {
                             // Test names must be narrow and made of plain letters, while the row
                             // holds a wide string. Comparing with a std::wstring compares the
                             // characters and not the two pointers.
                             return std::string(info.param.name == std::wstring(L"cast") ? "cast" : "record");
                         });

// A fade shorter than one step goes straight to its end levels; the music comes back to the main window's volume.
class voice_switch : public testing::TestWithParam<int> {};

TEST_P(voice_switch, a_fade_shorter_than_a_step_goes_straight_to_its_end_levels) {
    kit::loaded_libraries libraries(kit::stage::initialised);
    // The ducked level of 300 and the main volume of 700 differ from each other, so each wait
    // below can be met by only one of the two ends.
    settings.edit([&](session_settings& s) {
        s.record.fade_duration = GetParam();
        s.record.fade_music_volume = 300;
    });
    const auto manager = first_component<session_manager>();
    // The level to which the music must return. The player is not set directly: the second click
    // has to bring it back to this value.
    manager->set_main_volume(700);
    auto& player = *core::get_player(true);
    const HWND window = manager->open_record_window();
    ASSERT_TRUE(window);
    kit::activate(window);

    kit::click(kit::point_in(window, 226, 183));
    // Both conditions must hold in the same poll, as the switch alone would say nothing about the
    // volume.
    ASSERT_TRUE(kit::wait_until([&] { return sessions().is_voice_on() && player.get_volume() == 300; }));
    kit::click(kit::point_in(window, 226, 183));
    ASSERT_TRUE(kit::wait_until([&] { return !sessions().is_voice_on() && player.get_volume() == 700; }));
    close_window(window);
}

// All three lie below one step, 49 being the longest tried and 0 meaning no fade at all.
INSTANTIATE_TEST_SUITE_P(session_windows, voice_switch, testing::Values(0, 1, 49));

// A plain test beside the parameterised ones of the same name. Those are registered with the
// prefix session_windows/, so the two groups stay apart and may use different fixtures.
TEST(voice_switch, ducks_the_music_in_steps_over_the_fade) {
    kit::loaded_libraries libraries(kit::stage::initialised);
    settings.edit([&](session_settings& s) {
        s.cast.fade_duration = 1000;
        s.cast.fade_music_volume = 200;
    });
    first_component<session_manager>()->set_main_volume(1000);
    auto& player = *core::get_player(true);
    const HWND window = first_component<session_manager>()->open_cast_window();
    ASSERT_TRUE(window);
    kit::activate(window);
    std::set<unsigned> seen;
    // Starts the duck from 1000 towards 200. The volume is sampled while the fade runs, and the
    // target is recorded too before the wait ends.
    kit::click(kit::point_in(window, 226, 183));
    // Polling may miss some of the levels, so the test asks only for at least one strictly between
    // 200 and 1000. A jump straight to the end would leave none.
    ASSERT_TRUE(kit::wait_until([&] {
        seen.insert(player.get_volume());
        return player.get_volume() == 200;
    }));
    // Eight steps of 100: the music passes through levels between its own and the ducked one.
    EXPECT_THAT(seen, testing::Contains(testing::AllOf(testing::Gt(200u), testing::Lt(1000u))));
    close_window(window);
}

// Each row holds the page to show, the id of the button on it and the title of the container that
// the button should open.
class page_button : public testing::TestWithParam<std::tuple<const wchar_t*, int, const wchar_t*>> {};

TEST_P(page_button, opens_the_page_it_names_over_its_own) {
    kit::loaded_libraries libraries(kit::stage::initialised);
    const auto& [page, button, opened] = GetParam();
    config_container container(nullptr, page);
    // The page is shown without a session window behind it, so the owner checked below can only be
    // this container.
    container.create(nullptr, false, nullptr);
    kit::activate(container.hwnd);
    const HWND pressed = descendant(container.hwnd, button);
    ASSERT_TRUE(pressed);
    // The second function works the opened window while the click may still be held up by it.
    // Closing that window is what lets the click finish.
    kit::meanwhile([&] { kit::click(kit::centre_of(pressed)); },
                   [&] {
                       const HWND shown = kit::wait_for_window(opened);
                       EXPECT_EQ(GetWindow(shown, GW_OWNER), container.hwnd);
                       kit::screenshot((std::wstring(page) + L"_page_" + std::to_wstring(button)).c_str(), shown);
                       PostMessageW(shown, WM_CLOSE, 0, 0);
                   });
    // The test made this container itself and also takes it down, on the thread that created it,
    // as DestroyWindow requires.
    DestroyWindow(container.hwnd);
}

// Both pages use the same button ids. 1026 leads to the encoder page that belongs to the page it
// is on, while 1047 leads from either to the one device page.
INSTANTIATE_TEST_SUITE_P(session_windows, page_button,
                         testing::Values(std::tuple{L"Record", 1026, L"LAME MP3 Record 설정"},
                                         std::tuple{L"Record", 1047, L"Record Device 설정"},
                                         std::tuple{L"Cast", 1026, L"LAME MP3 Cast 설정"},
                                         std::tuple{L"Cast", 1047, L"Record Device 설정"}));

} // namespace

namespace {

// Changes the settings, resets the page twice and reads the defaults back from the stored
// settings, so the reset must have stored them and not just shown them.
TEST(cast_page, reset_restores_the_defaults_and_stores_them) {
    kit::loaded_libraries libraries(kit::stage::initialised);
    // Each value differs from the one expected after the reset, for example port 9100 against
    // 8000, so a field that the reset forgets shows up.
    settings.edit([&](session_settings& s) {
        s.cast_server_type = 1;
        s.cast_port = 9100;
        s.cast_password = L"바뀐 비밀";
        s.cast_name = L"옛 방송";
        s.cast_reconnect = false;
        s.cast_title = L"%title%";
    });
    config_container container(nullptr, L"Cast");
    container.create(nullptr, false, nullptr);
    kit::activate(container.hwnd);
    // The second click is there for the encoder list: a reset that filled it again without
    // emptying it would leave more than the one row counted below.
    for (int twice = 0; twice < 2; ++twice)
        kit::click(kit::centre_of(child_titled(container.hwnd, L"리셋")));
    // Only the port is waited for. The other values are read at once, so they must be stored by
    // the time the port is.
    ASSERT_TRUE(kit::wait_until([] { return settings.get().cast_port == 8000; }));
    EXPECT_EQ(settings.get().cast_server_type, 0);
    EXPECT_EQ(settings.get().cast_client, 100);
    EXPECT_EQ(settings.get().cast_password, default_password);
    EXPECT_EQ(settings.get().cast_name, L"");
    EXPECT_TRUE(settings.get().cast_reconnect);
    EXPECT_EQ(settings.get().cast_title, default_cast_title);
    EXPECT_EQ(settings.get().cast.encoder, default_encoder);
    // One row for each encoder that can broadcast, however often the page is reset.
    EXPECT_EQ(SendMessageW(descendant(container.hwnd, 1025), CB_GETCOUNT, 0, 0), 1);
    EXPECT_FALSE(IsWindowEnabled(descendant(container.hwnd, 1029)));
    DestroyWindow(container.hwnd);
}

} // namespace

namespace {

// The lit rows of a meter's bar, read from the screen.
int lit_rows(HWND window, const RECT& bar) {
    const kit::picture shot = kit::screenshot(L"cast_window_meter", window);
    int lit = 0;
    for (int y = bar.top; y < bar.bottom; ++y)
        lit += shot.at((bar.left + bar.right) / 2, y) == RGB(0x9B, 0xE2, 0x2D);
    return lit;
}

// Plays a tone of known level and reads the meter from the screen at two volumes, then expects the
// bar to empty once the music stops.
TEST(cast_window, its_music_meter_shows_the_played_level_at_the_player_volume) {
    kit::loaded_libraries libraries(kit::stage::initialised);
    // A fatal failure inside play_music returns only from that helper; the macro makes it end this
    // test as well.
    ASSERT_NO_FATAL_FAILURE(play_music(kit::tone(441, 30, 0.5)));
    auto& player = *core::get_player(true);
    const HWND window = first_component<session_manager>()->open_cast_window();
    ASSERT_TRUE(window);
    kit::activate(window);
    // Its 32 rows run from 68 to 99, and the column that is read is (127 + 136) / 2 = 131.
    constexpr RECT bar{127, 68, 136, 100};
    // Half of full scale is -6 dB, a bar of (35 - 6) / 35 of its 32 rows; at half the volume -12 dB, 23 / 35.
    for (const auto& [volume, rows] : {std::pair{1000u, 26}, std::pair{500u, 21}}) {
        player.set_volume(volume);
        // The sums give 26.5 and 21.0 rows, so one row either way is allowed. The picture is taken
        // anew at each poll, which gives the bar time to settle at the new volume.
        EXPECT_TRUE(kit::wait_until([&] { return std::abs(lit_rows(window, bar) - rows) <= 1; }))
            << volume << ": " << lit_rows(window, bar);
    }
    player.stop(stop_reason::command);
    // Waited for and not checked once, because the bar may take a moment to fall after the stop.
    EXPECT_TRUE(kit::wait_until([&] { return lit_rows(window, bar) == 0; }));
    close_window(window);
}

} // namespace

// Escape closes each of them, as it closes every other window of the player.
// This program holds no sound effect: the effect window of each window says so, and offers nothing to add.
TEST(session_windows, an_effect_window_without_effects_says_that_none_is_installed) {
    kit::loaded_libraries libraries(kit::stage::initialised);
    // The same command has a different id in each window, 711 for recording and 607 for
    // broadcasting.
    for (const auto& [open, button] :
         {std::pair{&session_manager::open_record_window, 711}, std::pair{&session_manager::open_cast_window, 607}}) {
        const HWND window = (first_component<session_manager>().get()->*open)();
        ASSERT_TRUE(window);
        // Sent and not posted, so the command has been handled when the call returns and the
        // effect window can be asked for at once.
        SendMessageW(window, WM_COMMAND, button, 0);
        const HWND effects = voice_effect_window();
        ASSERT_TRUE(effects);
        const HWND available = GetDlgItem(effects, 1004);
        wchar_t line[128] = L"";
        // The single row is the notice itself and no effect. The count is asserted first, since
        // the text of row 0 is read next.
        ASSERT_EQ(SendMessageW(available, LB_GETCOUNT, 0, 0), 1);
        SendMessageW(available, LB_GETTEXT, 0, reinterpret_cast<LPARAM>(line));
        EXPECT_STREQ(line, L"설치된 이펙트가 없습니다");
        // Disabled, so that the notice cannot be chosen as if it were an effect.
        EXPECT_FALSE(IsWindowEnabled(available));
        kit::screenshot(L"effects_none_installed", effects);
        // Closed before its session window, so that the second round finds no effect window left
        // from the first.
        close_window(effects);
        close_window(window);
    }
}

TEST(session_windows, close_with_escape) {
    kit::loaded_libraries libraries(kit::stage::initialised);
    // Without this the key would not be offered to the dialogs before it is dispatched. Declared
    // after the libraries so that it ends before them.
    const host_key_handling keys;
    for (auto open : {&session_manager::open_record_window, &session_manager::open_cast_window}) {
        const HWND window = (first_component<session_manager>().get()->*open)();
        ASSERT_TRUE(window);
        kit::activate(window);
        kit::press_key("Escape");
        EXPECT_TRUE(kit::wait_until([&] { return !IsWindow(window); })) << kit::title_of(window);
        // Reached with the window still open only when Escape failed. It is closed here so that
        // the next round and the unloading start without it.
        if (IsWindow(window))
            close_window(window);
    }
}

// A key bound to an action of the record or the cast window runs it in that window, here the ones that lengthen and
// shorten the fade by 25 ms, and then still does what it does in any dialog: a bound Escape closes the window.
TEST(session_windows, a_bound_key_runs_its_action_in_its_own_window) {
    // Written before the libraries are started, so that the bindings are there to be read.
    // Positions 14 and 13 lengthen and shorten the recording's fade; in the cast set the same pair
    // is 15 and 14.
    kit::write_file(kit::program_path(L"vumo_action.xml"),
                    "<Action><node action_key='{65245352-B68E-4ECC-A710-DE04924B6A6C}' pos='14'>F</node>"
                    "<node action_key='{65245352-B68E-4ECC-A710-DE04924B6A6C}' pos='13'>Esc</node>"
                    "<node action_key='{6BB38C05-4DC3-4287-A19C-CE357A14AAD9}' pos='15'>G</node>"
                    "<node action_key='{6BB38C05-4DC3-4287-A19C-CE357A14AAD9}' pos='14'>Esc</node></Action>");
    kit::loaded_libraries libraries(kit::stage::started);
    const host_key_handling keys;
    // One key press and its effect. The member pointer kind picks the settings that the key should
    // change, change is in milliseconds, and closes tells whether the window should go as well.
    struct bound_key {
        HWND (session_manager::*open)();
        session_kind_settings session_settings::*kind;
        const char* key;
        int change;
        bool closes;
    };
    for (const bound_key& bound :
         {bound_key{&session_manager::open_record_window, &session_settings::record, "f", 25, false},
          bound_key{&session_manager::open_cast_window, &session_settings::cast, "g", 25, false},
          bound_key{&session_manager::open_record_window, &session_settings::record, "Escape", -25, true},
          bound_key{&session_manager::open_cast_window, &session_settings::cast, "Escape", -25, true}}) {
        const HWND window = (first_component<session_manager>().get()->*bound.open)();
        ASSERT_TRUE(window);
        // Read while the window exists, because the messages below may be printed after it has
        // closed.
        const std::wstring title = kit::title_of(window);
        kit::activate(window);
        // Each round measures from the fade it finds, so it does not matter that the earlier
        // rounds have already changed it.
        const int fade = settings.get(bound.kind).fade_duration;
        kit::press_key(bound.key);
        EXPECT_TRUE(kit::wait_until([&] { return settings.get(bound.kind).fade_duration == fade + bound.change; }))
            << title << " " << bound.key;
        if (bound.closes) {
            EXPECT_TRUE(kit::wait_until([&] { return !IsWindow(window); })) << title;
        }
        // F and G leave their window open, and it is closed here. For Escape this does something
        // only if the key did not close the window.
        if (IsWindow(window))
            close_window(window);
    }
}

// The cast window's title box holds the focus, and its keys still run what they are bound to; a letter typed there
// also stays part of the title.
TEST(cast_window, a_bound_letter_typed_into_the_title_box_runs_its_action_and_stays_there) {
    kit::write_file(kit::program_path(L"vumo_action.xml"),
                    "<Action><node action_key='{6BB38C05-4DC3-4287-A19C-CE357A14AAD9}' pos='15'>G</node></Action>");
    kit::loaded_libraries libraries(kit::stage::started);
    const host_key_handling keys;
    // Emptied first, so that the box holds nothing but what is typed below.
    settings.set(&session_settings::cast_metas, {});
    const HWND window = first_component<session_manager>()->open_cast_window();
    ASSERT_TRUE(window);
    kit::activate(window);
    const HWND titles = GetDlgItem(window, 1056);
    kit::click(kit::centre_of(titles));
    // The focus sits in a child of the title control and not in the control itself, hence IsChild.
    // Typing before this holds could send the letters elsewhere.
    ASSERT_TRUE(kit::wait_until([&] { return IsChild(titles, GetFocus()); }));
    const int fade = settings.get().cast.fade_duration;
    kit::type_text("gig");
    // Reads the box afresh at each call, both for the polling and for the message if it fails.
    const auto typed = [&] {
        wchar_t text[64] = L"";
        GetWindowTextW(titles, text, std::size(text));
        return std::wstring(text);
    };
    EXPECT_TRUE(kit::wait_until([&] { return typed() == L"gig"; })) << typed();
    EXPECT_TRUE(kit::wait_until([&] { return settings.get().cast.fade_duration == fade + 50; }))
        << settings.get().cast.fade_duration;
    close_window(window);
}

// Nothing is stored at first: each opens in the middle of the screen, not in its corner.
TEST(session_windows, first_open_in_the_middle_of_the_screen) {
    kit::loaded_libraries libraries(kit::stage::initialised);
    // The middle is that of the work area, which leaves out the taskbar, and not that of the whole
    // screen.
    RECT work{};
    SystemParametersInfoW(SPI_GETWORKAREA, 0, &work, 0);
    for (auto open : {&session_manager::open_record_window, &session_manager::open_cast_window}) {
        const HWND window = (first_component<session_manager>().get()->*open)();
        ASSERT_TRUE(window);
        RECT place{};
        GetWindowRect(window, &place);
        // Left plus right is twice the centre, so comparing the sums avoids rounding by a halving.
        // A difference of 2 stands for one pixel of the centre.
        EXPECT_NEAR(place.left + place.right, work.left + work.right, 2) << kit::title_of(window);
        EXPECT_NEAR(place.top + place.bottom, work.top + work.bottom, 2) << kit::title_of(window);
        close_window(window);
    }
}

// The voice slider's thumb is taller than its track; once it has moved on from the start, nothing of it stays there.
TEST(session_windows, a_moved_thumb_leaves_nothing_at_the_start_of_its_track) {
    kit::loaded_libraries libraries(kit::stage::initialised);
    // Half way along, so that the thumb is well clear of the start of its track when the picture
    // is taken.
    settings.edit([&](session_settings& s) { s.record.voice_volume = 500; });
    const HWND window = first_component<session_manager>()->open_record_window();
    ASSERT_TRUE(window);
    kit::activate(window);
    // Lets the window finish painting, including the move of the thumb to its stored place.
    kit::pump_for(300);
    // Compares the six columns from 172 with the six from 186. Rows 202 to 207 are left out
    // because the track runs there; in the rows above and below it, both places should show the
    // same bare background.
    const kit::picture shot = kit::screenshot(L"record_window_voice_slider", window);
    // Above and below the track, where the thumb first stood and where it never stood.
    for (const int y : {200, 201, 208, 209})
        for (int x = 0; x < 6; ++x)
            EXPECT_EQ(shot.at(172 + x, y), shot.at(186 + x, y)) << x << ", " << y;
    close_window(window);
}
