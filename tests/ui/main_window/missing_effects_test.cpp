// The main window in the real program, which holds no headphone effect, no effects menu and no video player: each such
// control says why it does nothing.
#include "tests/ui/main_window/main_window_support.h"

#include "common/core/text.h"
#include "common/ui/skin/skin_geometry.h"
#include "contracts/skin_ids.h"
#include "tests/kit/screenshot.h"
#include "tests/ui/dialogs/dialog_support.h"
#include "ui/main_window/resource.h"

#include <algorithm>

namespace {

constexpr RECT panel = equalizer_sheet::place;

} // namespace

TEST(missing_effects, a_control_with_nothing_behind_it_says_why) {
    running_window window;
    click_on(window.main, equalizer_sheet::other_page, panel);
    ASSERT_TRUE(kit::wait_until([&] { return IsWindowVisible(GetDlgItem(window.main, IDC_SPEAKER_CENTER)); }));
    kit::screenshot(L"main_window_without_headphone", window.main);

    const struct {
        skin_sprite button;
        RECT origin;
        const wchar_t* message;
    } controls[] = {
        {headphone_sheet::switch_off, panel, L"헤드폰(HRTF) 효과가 설치되어 있지 않습니다"},
        {headphone_sheet::effects, panel, L"설치된 DSP/Effect가 없습니다"},
        {main_sheet::video, {}, L"동영상 재생은 지원하지 않습니다"},
    };
    for (const auto& control : controls) {
        SCOPED_TRACE(to_utf8(control.message));
        EXPECT_EQ(message_shown_by([&] { click_on(window.main, control.button, control.origin); }), control.message);
    }

    // Presses while the box is up give no second box.
    int boxes = 0;
    kit::meanwhile([&] { click_on(window.main, main_sheet::video, {}); },
                   [&] {
                       const auto is_box = [](HWND each) {
                           return kit::title_of(each) == L"VuMo Player" && GetDlgItem(each, 0xFFFF);
                       };
                       const HWND box = kit::wait_for_window(is_box);
                       for (int press = 0; press < 3; ++press)
                           PostMessageW(window.main, WM_COMMAND, main_control::video, 0);
                       kit::pump_for(500);
                       boxes = int(std::ranges::count_if(kit::visible_windows(GetCurrentProcessId()), is_box));
                       for (HWND each : kit::visible_windows(GetCurrentProcessId()))
                           if (is_box(each) && each != box)
                               PostMessageW(each, WM_COMMAND, IDOK, 0);
                       kit::pump_for(200);
                       PostMessageW(box, WM_COMMAND, IDOK, 0);
                   });
    EXPECT_EQ(boxes, 1);

    // The sliders and speakers keep what the user sets, but each move says that it is not heard.
    const RECT track = moved_by(headphone_sheet::tracks[0], {panel.left, panel.top});
    EXPECT_EQ(message_shown_by([&] {
                  kit::drag(middle_of(window.main, headphone_sheet::thumbs[0].place, panel),
                            kit::point_in(window.main, track.right - 4, (track.top + track.bottom) / 2));
              }),
              L"헤드폰(HRTF) 효과가 설치되어 있지 않습니다");
    const std::wstring tip = tip_of(window.main, main_control::lowpass_frequency);
    EXPECT_TRUE(tip.starts_with(L"저음 주파수 ") && tip.ends_with(L" Hz") && tip != L"저음 주파수 120 Hz")
        << to_utf8(tip);

    const HWND speaker = GetDlgItem(window.main, IDC_SPEAKER_CENTER);
    EXPECT_EQ(message_shown_by([&] {
                  kit::drag(kit::centre_of(speaker),
                            kit::point_in(window.main, headphone_sheet::listener.left - 30, 239));
              }),
              L"헤드폰(HRTF) 효과가 설치되어 있지 않습니다");

    const RECT before = screen_rect_of(window.main);
    const POINT listener = kit::point_in(window.main, headphone_sheet::listener.left, headphone_sheet::listener.top);
    EXPECT_EQ(message_shown_by([&] {
                  kit::drag(listener, {listener.x + 40, listener.y + 30});
              }),
              L"헤드폰(HRTF) 효과가 설치되어 있지 않습니다");
    const RECT after = screen_rect_of(window.main);
    EXPECT_TRUE(EqualRect(&before, &after)) << "the listener is no handle of the window";
}

// One session at a time: the broadcast button while the recorder is open brings the recorder forward and says why
// no broadcast window opens; the record button brings it forward too, without a word.
TEST(main_window_sessions, a_session_button_while_the_other_session_is_open_brings_it_forward_and_says_why) {
    running_window window;
    window.press(main_control::record);
    const HWND recorder = kit::wait_for_window(L"녹음하기");
    kit::activate(window.main);
    const std::wstring said = kit::message_shown_by([&] { window.press(main_control::broadcast); }, IDOK,
                                                    L"VuMo Player", L"broadcast_while_recording");
    EXPECT_EQ(said, L"녹음 창이 열려 있어 방송할 수 없습니다.\n녹음 창을 닫은 뒤에 방송하십시오");
    EXPECT_TRUE(kit::wait_until([&] { return GetForegroundWindow() == recorder; }));
    EXPECT_TRUE(std::ranges::none_of(kit::visible_windows(GetCurrentProcessId()),
                                     [](HWND each) { return kit::title_of(each) == L"방송하기"; }));

    kit::activate(window.main);
    window.press(main_control::record);
    EXPECT_TRUE(kit::wait_until([&] { return GetForegroundWindow() == recorder; }));
    PostMessageW(recorder, WM_CLOSE, 0, 0);
    EXPECT_TRUE(kit::wait_until([&] { return !IsWindow(recorder); }));
}

// The other way round: the record button while the broadcast window is open says why over that window, and opens no
// recorder; a second broadcast press brings the broadcast window forward.
TEST(main_window_sessions, the_record_button_while_broadcasting_says_why_over_the_broadcast_window) {
    running_window window;
    window.press(main_control::broadcast);
    const HWND caster = kit::wait_for_window(L"방송하기");
    kit::activate(window.main);
    const std::wstring said = kit::message_shown_by([&] { window.press(main_control::record); }, IDOK, L"VuMo Player",
                                                    L"record_while_broadcasting");
    EXPECT_EQ(said, L"방송 창이 열려 있어 녹음할 수 없습니다.\n방송 창을 닫은 뒤에 녹음하십시오");
    EXPECT_TRUE(IsWindowVisible(caster) && !IsIconic(caster));
    EXPECT_TRUE(std::ranges::none_of(kit::visible_windows(GetCurrentProcessId()),
                                     [](HWND each) { return kit::title_of(each) == L"녹음하기"; }));

    kit::activate(window.main);
    window.press(main_control::broadcast);
    EXPECT_TRUE(kit::wait_until([&] { return GetForegroundWindow() == caster; }));
    PostMessageW(caster, WM_CLOSE, 0, 0);
    EXPECT_TRUE(kit::wait_until([&] { return !IsWindow(caster); }));
}
