/*
 * Works the page of the second equalizer with the mouse and checks it by the sound of a 1000 Hz
 * tone, the page's controls and the stored files. A page edits settings that living effect objects
 * share, so the tests often hold filters and a page at the same time. Values outlast the loaded
 * libraries only after apply, and a restart is played by destroying the libraries and loading them
 * again. Each band count keeps its own values and its own preset file.
 */
#include "common/audio/dsp_chain.h"
#include "common/core/config_section.h"
#include "common/core/text.h"
#include "common/ui/window.h"
#include "contracts/dsp_manager.h"
#include "plugins/dsp/equalizer2/resource.h"
#include "shared/equalizer/preset_file.h"
#include "tests/kit/desktop.h"
#include "tests/kit/files.h"
#include "tests/kit/libraries.h"
#include "tests/kit/screen_text.h"
#include "tests/kit/wait.h"
#include "tests/plugins/dsp/support.h"

#include <gtest/gtest.h>

namespace {

constexpr const wchar_t* effect_name = L"Equalizer 2";
constexpr int kilohertz_of_61 = IDC_FIRST_SLIDER + 35;
constexpr int kilohertz_of_25 = IDC_FIRST_SLIDER + 14;

double gain_at_a_kilohertz(dsp_filter& filter) {
    // Measures the second half of the second, so the filter's response to the start of the tone
    // does not count, and divides by the input's amplitude of 0.1.
    return kit::amplitude_at(process_sound(filter, kit::tone(1000, 1, 0.1)).between(0.5, 1), 1000) / 0.1;
}

void drag_to_the_top(const shown_page& page, int slider) {
    // Ends the drag 10 pixels above the slider, so the thumb reaches its top stop whatever the
    // size of the page. Position 0 is the top.
    kit::drag(kit::centre_of(page->item(slider)), kit::point_in(page->item(slider), 5, -10));
    // A failure here returns from this helper only; the calling test goes on.
    ASSERT_TRUE(kit::wait_until([&] { return page->slider_pos(slider) == 0; }));
    kit::pump_messages();
}

// Flat bands give 3.5 x 0.25 = 0.875, and the 1000 Hz band at its top gives 3.5 x (0.25 + 1) =
// 4.375. Both filters must follow the page, although just one effect is added to the manager.
TEST(equalizer2_page, a_slider_is_heard_by_every_chain_and_applied_values_survive_a_restart) {
    {
        kit::loaded_libraries libraries(kit::stage::initialised);
        const auto playback = find_dsp_filter(effect_name), conversion = find_dsp_filter(effect_name);
        EXPECT_NEAR(gain_at_a_kilohertz(*playback), 0.875, 0.01);
        EXPECT_NEAR(gain_at_a_kilohertz(*conversion), 0.875, 0.01);

        // Playback runs the effect last, and renders again what the output holds when its revision moves on.
        const component_ptr<dsp_manager> manager = first_component<dsp_manager>();
        manager->add(effect_name);
        // Taken after the effect is added, so that the addition cannot account for the change
        // expected below.
        const unsigned revision = manager->heard_revision();

        const shown_page page(effect_name);
        drag_to_the_top(page, kilohertz_of_61);
        EXPECT_NE(manager->heard_revision(), revision);
        page.screenshot(L"equalizer2_61_bands");
        EXPECT_NEAR(gain_at_a_kilohertz(*playback), 4.375, 0.01);
        EXPECT_NEAR(gain_at_a_kilohertz(*conversion), 4.375, 0.01);

        page.click(IDC_25_BANDS);
        page.screenshot(L"equalizer2_25_bands");
        // The 25 bands have values of their own, still flat; the raised slider of the 61 bands
        // must be found unchanged on the way back.
        EXPECT_NEAR(gain_at_a_kilohertz(*playback), 0.875, 0.01);
        EXPECT_EQ(page->text(IDC_FIRST_LABEL + 14), L"1K");
        // 25 bands use the sliders 0 to 25, so number 26 is the first one hidden.
        EXPECT_FALSE(IsWindowVisible(page->item(IDC_FIRST_SLIDER + 26)));
        page.click(IDC_61_BANDS);
        EXPECT_EQ(page->slider_pos(kilohertz_of_61), 0);
        // Needed before the block ends: there the page, the filters and the libraries go, and the
        // next load has just the stored values.
        page.page.apply();
    }
    kit::loaded_libraries libraries(kit::stage::initialised);
    const auto filter = find_dsp_filter(effect_name);
    EXPECT_NEAR(gain_at_a_kilohertz(*filter), 4.375, 0.01);

    // The living filter hears the reset at once. A page opened afterwards shows the slider at 20,
    // its middle position for 0 dB.
    shown_page(effect_name).page.reset();
    EXPECT_NEAR(gain_at_a_kilohertz(*filter), 0.875, 0.01);
    EXPECT_EQ(shown_page(effect_name)->slider_pos(kilohertz_of_61), 20);
}

// Where a label's text stands on the screen, centred in its window.
RECT text_place(HWND label) {
    const std::wstring shown = window_text(label);
    const HDC dc = GetDC(label);
    // The text must be measured in the label's own font; a fresh device context would use the
    // system font.
    SelectObject(dc, reinterpret_cast<HFONT>(SendMessageW(label, WM_GETFONT, 0, 0)));
    SIZE size{};
    GetTextExtentPoint32W(dc, shown.c_str(), int(shown.size()), &size);
    ReleaseDC(label, dc);
    const RECT place = screen_rect_of(label);
    const LONG middle = (place.left + place.right) / 2;
    // The extra pixel makes up for the halves rounded down: a width of 31 around 100 spans 85 to
    // 116.
    return {middle - size.cx / 2, place.top, middle + size.cx / 2 + 1, place.top + size.cy};
}

// With 61 bands the labels of kilohertz ("3.15K", "3.55K") are wider than the sliders' pitch.
void neighbouring_labels_keep_apart(const wchar_t* picture) {
    kit::loaded_libraries libraries(kit::stage::initialised);
    const shown_page page(effect_name);
    for (int button : {IDC_61_BANDS, IDC_31_BANDS, IDC_25_BANDS}) {
        page.click(button);
        if (button == IDC_61_BANDS)
            page.screenshot(picture);
        // Compares each label with the one before it and stops at the first hidden one, which for
        // 25 bands is number 26.
        for (int number = 1; number <= 61 && IsWindowVisible(page->item(IDC_FIRST_LABEL + number)); ++number) {
            // A gap narrower than a space reads as one word.
            constexpr int least_gap = 3;
            RECT left = text_place(page->item(IDC_FIRST_LABEL + number - 1));
            const RECT right = text_place(page->item(IDC_FIRST_LABEL + number));
            // The right edge of a rectangle is exclusive: a text that ends at 100 is widened to
            // 103, and a neighbour that starts at 103 does not overlap it.
            left.right += least_gap;
            RECT overlap{};
            EXPECT_FALSE(IntersectRect(&overlap, &left, &right))
                << button << ": " << to_utf8(page->text(IDC_FIRST_LABEL + number - 1)) << " and "
                << to_utf8(page->text(IDC_FIRST_LABEL + number));
        }
    }
}

TEST_AT_TWO_TEXT_SIZES(equalizer2_page, neighbouring_labels_keep_apart,
                       neighbouring_labels_keep_apart_at_a_larger_text_size, neighbouring_labels_keep_apart,
                       L"equalizer2_labels_96dpi", L"equalizer2_labels_144dpi")

TEST(equalizer2_page, each_band_count_has_presets_of_its_own) {
    // 26 values for 25 bands; index 14 is the slider at 1000 Hz, the same one as kilohertz_of_25.
    band_values fractional(26);
    fractional[14] = 2.5;
    const preset_file file(kit::program_path(L"vumo_dsp_equalizer25.xml"), 26);
    ASSERT_TRUE(file.add(L"Half", fractional));
    kit::loaded_libraries libraries(kit::stage::initialised);
    const shown_page page(effect_name);
    // The click does not finish until its message box is closed, so the answer has to be given
    // while the click is still running.
    const auto complaint_of = [&](int button) {
        std::wstring text;
        kit::meanwhile([&] { page.click(button); }, [&] { text = answer_message_box(); });
        return text;
    };
    // The page opens with 61 bands, whose list must stay empty although a preset for 25 bands is
    // stored.
    EXPECT_EQ(page->choice_count(IDC_PRESET), 0);
    EXPECT_EQ(complaint_of(IDC_SAVE), L"프리셋 이름을 입력하세요");
    EXPECT_EQ(complaint_of(IDC_DELETE), L"삭제할 프리셋 이름을 선택하세요");

    page.click(IDC_25_BANDS);
    ASSERT_TRUE(page->select_text(IDC_PRESET, L"Half"));
    // Selecting an entry by message does not notify the parent of a combo box, so the notification
    // is sent by hand.
    SendMessageW(page->hwnd, WM_COMMAND, MAKEWPARAM(IDC_PRESET, CBN_SELCHANGE), 0);
    // The slider has whole positions: 20 - 2.5 = 17.5 is shown as 17. The sound still follows the
    // full 2.5.
    EXPECT_EQ(page->slider_pos(kilohertz_of_25), 17);
    EXPECT_NEAR(gain_at_a_kilohertz(*find_dsp_filter(effect_name)), 3.5 * (0.25 + 0.08125), 0.005);

    // Names are compared without regard to case, so this one collides with "Half", and deleting it
    // below removes "Half".
    page->set_text(IDC_PRESET, L"HALF");
    EXPECT_EQ(complaint_of(IDC_SAVE), L"프리셋 이름이 이미 존재합니다");
    page.click(IDC_DELETE);
    page->set_text(IDC_PRESET, L"사본");
    page.click(IDC_SAVE);
    EXPECT_EQ(file.names(), std::vector<std::wstring>{L"사본"});
    // Deleting a preset leaves the current values alone, so the copy saved afterwards still holds
    // 2.5 and not the rounded slider position.
    EXPECT_EQ(file.load(L"사본"), fractional);
    EXPECT_EQ(page->choice_count(IDC_PRESET), 1);
}

} // namespace

TEST(equalizer2_page, a_slider_shows_its_gain_in_a_tip_under_the_pointer) {
    kit::loaded_libraries libraries(kit::stage::initialised);
    const shown_page page(effect_name);
    drag_to_the_top(page, kilohertz_of_61);
    for (const auto& [slider, gain] : {std::pair{kilohertz_of_61, L"20 db"}, {IDC_FIRST_SLIDER, L"0 db"}}) {
        // Two moves, so that the pointer is seen moving inside the slider, even where it already
        // stood at the centre after the drag.
        kit::move_mouse(kit::point_in(page->item(slider), 2, 2));
        kit::move_mouse(kit::centre_of(page->item(slider)));
        EXPECT_TRUE(kit::wait_until([&] { return kit::shown_tip_text() == gain; })) << slider;
    }
    page.screenshot(L"equalizer2_tip");
}

TEST(equalizer2_page, applying_writes_the_values_before_their_count_and_keeps_a_stored_file_byte_for_byte) {
    {
        kit::loaded_libraries libraries(kit::stage::initialised);
        shown_page(effect_name).page.apply();
    }
    // The order of the keys is part of the check: the values come before the count that tells
    // which set is in use.
    EXPECT_EQ(kit::settings_keys("vumo_dsp_equalizer2.dll"), (std::vector<std::string>{"Band61", "bands"}));

    kit::store_settings(L"vumo_dsp_equalizer2.dll",
                        L"Band25=1,2,3,4,5,6,7,8,9,10,11,12,-1,-2,-3,-4,-5,-6,-7,-8,-9,-10,-11,-12,0,4\nbands=25");
    const std::string before = kit::settings_file();
    kit::loaded_libraries libraries(kit::stage::initialised);
    shown_page(effect_name).page.apply();
    EXPECT_EQ(kit::settings_file(), before);
}
