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

TEST(missing_effects, a_control_with_nothing_behind_it_says_why_and_its_sliders_stay) {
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

    const RECT track = moved_by(headphone_sheet::tracks[0], {panel.left, panel.top});
    const std::vector<COLORREF> before = pixels_in(window.main, track);
    kit::drag(middle_of(window.main, headphone_sheet::thumbs[0].place, panel),
              kit::point_in(window.main, track.right - 4, (track.top + track.bottom) / 2));
    kit::pump_for(200);
    EXPECT_EQ(pixels_in(window.main, track), before) << "the slider has nothing to set";
}
