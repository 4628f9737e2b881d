// The main window in the real program, which holds no headphone effect, no effects menu and no video player: each such
// control says why it does nothing.
#include "tests/ui/main_window/main_window_support.h"

#include "common/core/text.h"
#include "common/ui/skin/skin_geometry.h"
#include "contracts/skin_ids.h"
#include "tests/ui/dialogs/dialog_support.h"
#include "ui/main_window/resource.h"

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
