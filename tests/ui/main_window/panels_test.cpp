// The equalizer and headphone pages, against effects that only remember what they are told.
#include "tests/ui/main_window/main_window_support.h"

#include "contracts/action_set.h"
#include "contracts/equalizer.h"
#include "contracts/headphone.h"
#include "contracts/skin_ids.h"
#include "ui/main_window/resource.h"

namespace {

// Stands in for the equalizer effect. Set values are copied, while get_bands hands out a pointer
// into the vector itself. Entry 0 is the preamp and entries 1 to 10 are the bands, lowest first.
struct : static_component<equalizer> {
    void add_listener(eq_listener* added) override { listener = added; }
    void set_enabled(bool on) override { enabled = on; }
    bool is_enabled() override { return enabled; }
    void set_bands(const double* given) override { values.assign(given, given + equalizer_value_count); }
    void get_bands(const double** own) override { *own = values.data(); }
    void process(void*, int, const audio_format*) override {}

    eq_listener* listener = nullptr;
    bool enabled = false;
    std::vector<double> values = std::vector<double>(equalizer_value_count);
} bands;

struct : static_component<headphone> {
    using place = const speaker_position&;
    void add_listener(headphone_listener* added) override { listener = added; }
    void set_enabled(bool on) override {
        enabled = on;
        // The listener may be null: none is attached at the start, and the speaker test clears it
        // between its two windows.
        if (listener)
            listener->on_enabled(on);
    }
    bool is_enabled() override { return enabled; }
    // Only the room size and the first speaker, the centre one, are kept. The other parameters go
    // unnamed because no test looks at them.
    void set_params(double room_size, place centre_speaker, place, place, place, place, place, double,
                    double) override {
        room = room_size;
        centre = centre_speaker;
    }
    void* process(void* data, int, const audio_format&, int&) override { return data; }

    headphone_listener* listener = nullptr;
    bool enabled = false;
    double room = 0;
    speaker_position centre;
} speakers;

// These hold the addresses of the two objects above, which last as long as the program. What one
// window sets in them is therefore still there for the next window, unless a test resets it.
pointer_component_registrar<equalizer> equalizer_registrar(&bands);
pointer_component_registrar<headphone> headphone_registrar(&speakers);

constexpr RECT panel = equalizer_sheet::place;

// The caption must match in full, and the first match is run with an empty selection.
void run_action(std::wstring_view caption) {
    for (auto set : components<action_set>())
        for (int index = 0; index < set->get_count(); ++index)
            if (const wchar_t* text = nullptr; set->get_caption(index, &text) && text == caption)
                return set->execute(index, {});
    FAIL() << "no such action";
}

} // namespace

TEST(main_panels, the_equalizer_follows_its_sliders_and_they_follow_a_preset) {
    running_window window;
    click_on(window.main, equalizer_sheet::switch_off, panel);
    EXPECT_TRUE(kit::wait_until([] { return bands.enabled; }));

    // Written behind the window's back, so on_preset() has to tell it to read the values again.
    // The -99 is out of range on purpose: its slider stops at -25, as the last tip shows.
    bands.values = {-3, 5, 10, 15, 20, 25, 0, -5, -10, -15, -99};
    bands.listener->on_preset();
    kit::pump_for(200);
    kit::screenshot(L"main_window_equalizer", window.main);
    EXPECT_EQ(tip_of(window.main, main_control::preamp), L"Preamp -3 dB");
    EXPECT_EQ(tip_of(window.main, main_control::preamp + 2), L"62.5Hz +10 dB");
    EXPECT_EQ(tip_of(window.main, main_control::last_band), L"16KHz -25 dB");
    kit::drag(middle_of(window.main, equalizer_sheet::tracks[0], panel), kit::point_in(window.main, 98, 160));
    ASSERT_TRUE(kit::wait_until([] { return bands.values[0] == 12; }));
    run_action(L"메인 EQ 31.2Hz 슬라이더 아래로가기");
    run_action(L"메인 EQ 500Hz 슬라이더 위로가기");
    // The drag set the preamp to 12, and one step down took 31.2Hz from 5 to 3. 500Hz is entry 5
    // and already at the top, so the step up leaves it at 25. The -99 has become -25, the value
    // that its slider shows.
    EXPECT_THAT(bands.values, testing::ElementsAre(12, 3, 10, 15, 20, 25, 0, -5, -10, -15, -25));

    click_on(window.main, equalizer_sheet::hide_panel, panel);
    ASSERT_TRUE(wait_for_size(window.main, 347, 165));
    run_action(L"메인 EQ Reset 버튼");
    EXPECT_EQ(bands.values[0], 12) << "the page is hidden";
    window.press(main_control::toggle_panel);
    run_action(L"메인 EQ Reset 버튼");
    EXPECT_THAT(bands.values, testing::Each(0));
}

TEST(main_panels, a_dragged_speaker_reaches_the_effect_and_keeps_its_place) {
    RECT moved{};
    {
        // This window has its own scope because it must be gone before the second one starts;
        // moved is declared outside so that the icon's place outlives it.
        running_window window;
        click_on(window.main, equalizer_sheet::other_page, panel);
        const HWND icon = GetDlgItem(window.main, IDC_SPEAKER_CENTER);
        ASSERT_TRUE(kit::wait_until([&] { return IsWindowVisible(icon); }));
        click_on(window.main, headphone_sheet::switch_off, panel);
        EXPECT_TRUE(kit::wait_until([] { return speakers.enabled; }));

        kit::drag(kit::centre_of(icon), kit::point_in(window.main, headphone_sheet::listener.left - 30, 239));
        ASSERT_TRUE(kit::wait_until([] { return speakers.centre.x < 0; }));
        // 30 of the area's 150 pixels, in hundredths of a room of 5.
        EXPECT_DOUBLE_EQ(speakers.room, 5);
        // One pixel is 500 / 150, about 3.3 hundredths, so the tolerance of 7 allows for two
        // pixels of drift in the drag.
        EXPECT_NEAR(speakers.centre.x, -100, 7);
        EXPECT_NEAR(speakers.centre.y, 100, 7);
        kit::pump_for(200);
        kit::screenshot(L"main_window_headphone", window.main);
        moved = child_rect_of(icon);
    }
    // The listener belonged to the window that has just gone, and set_enabled() would call through
    // it. Clearing enabled as well lets the check below prove that the new window switched the
    // effect on by itself.
    speakers.listener = nullptr;
    speakers.enabled = false;

    running_window window;
    const HWND icon = GetDlgItem(window.main, IDC_SPEAKER_CENTER);
    EXPECT_TRUE(speakers.enabled);
    EXPECT_EQ(child_rect_of(icon).left, moved.left);
    window.press(main_control::headphone_reset);
    // Entry 2 of the skin's places is the centre speaker's, where it stands before any drag.
    EXPECT_EQ(child_rect_of(icon).left, headphone_sheet::speaker_places[2].left);
}
