/*
 * Drives the multichannel window with mouse and keyboard as a user would, then checks the stored
 * settings, the processed samples, the recorded sound and the pixels on screen. The fixture loads
 * the program, opens the window through its menu item and turns the places of skin controls into
 * screen points. Settings a test needs are stored before the program starts, and results are read
 * after a wait for the window to change or vanish. Controls of the details sheet can be reached
 * once that sheet is shown, and take its left edge as an extra offset.
 */
#include "common/core/config_section.h"
#include "common/ui/window.h"
#include "contracts/multichannel.h"
#include "contracts/play_manager.h"
#include "contracts/playback_settings.h"
#include "plugins/dsp/multichannel/sheets.h"
#include "tests/kit/desktop.h"
#include "tests/kit/files.h"
#include "tests/kit/fixtures.h"
#include "tests/kit/libraries.h"
#include "tests/kit/recorder.h"
#include "tests/kit/screenshot.h"
#include "tests/kit/wait.h"
#include "tests/plugins/dsp/support.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace {

using main_panel = multichannel_sheet;
using details = multichannel_details_sheet;
// Places on the details sheet count from the sheet's own edge, so this is added to reach them in
// the widened window.
constexpr int details_left = 432;
constexpr COLORREF lit = RGB(0x9B, 0xE2, 0x2D);

class multichannel_window : public testing::Test {
protected:
    // Kept apart from opening the window, so that a test can store settings first.
    void start() { libraries.emplace(kit::stage::initialised); }
    void open() {
        menu_entry(L"Multi-Channel|설정").run();
        window = kit::wait_for_window(L"Multi-Channel");
        kit::activate(window);
    }
    // Waits until the window is destroyed, so that what closing stores can be read afterwards. A
    // failed assertion leaves this helper, not the calling test.
    void close(const skin_sprite& button) {
        click(button);
        ASSERT_TRUE(kit::wait_until([&] { return !IsWindow(window); }));
    }
    void show_details() {
        click(main_panel::show_details);
        ASSERT_TRUE(kit::wait_until([&] { return width_of(screen_rect_of(window)) == 643; }));
        kit::activate(window);
    }

    POINT middle_of(const RECT& place, int left = 0) const {
        return kit::point_in(window, left + (place.left + place.right) / 2, (place.top + place.bottom) / 2);
    }
    void click(const skin_sprite& control, int left = 0) const { kit::click(middle_of(control.place, left)); }
    // The drag starts at the middle of the track, so it takes hold of a slider that stands there.
    // For the gains that is position 100, and 70 pixels down lead to 200.
    void drag(const RECT& track, POINT by, int left = 0) const {
        const POINT from = middle_of(track, left);
        kit::drag(from, {from.x + by.x, from.y + by.y});
    }
    // Takes the first or the last entry of a button's menu.
    void choose(const skin_sprite& button, const char* direction, int left = 0) const {
        // An open menu keeps its thread busy until an entry is taken, so the click and the keys
        // run beside it. The class #32768 is that of Windows menus; with nothing marked yet, Down
        // goes to the first entry and Up to the last.
        kit::meanwhile([&] {
            click(button, left);
            kit::wait_for_window(L"#32768");
            kit::press_key(direction);
            kit::press_key("Return");
        });
    }
    bool is_lit(const RECT& place, int left = 0) const {
        // Samples one pixel near the lower left corner of the place and compares the colour
        // exactly.
        return kit::screenshot(L"multichannel_probe", window).at(left + place.left + 2, place.bottom - 5) == lit;
    }

    // Joins the stored values with spaces in the order of the keys; a missing key shows as "?".
    std::wstring stored(std::initializer_list<const wchar_t*> keys) const {
        std::wstring values;
        for (const wchar_t* key : keys)
            values += (values.empty() ? L"" : L" ") + section.read(key, L"?");
        return values;
    }

    const config_section section{L"vumo_dsp_multichannel.dll"};
    std::optional<kit::loaded_libraries> libraries;
    HWND window = nullptr;
};

TEST_F(multichannel_window, opening_and_closing_changes_only_the_switch) {
    const auto keys = {L"master_gain", L"voice_gain", L"surround_gain", L"lfe_gain", L"drc_level",
                       L"outgainc",    L"outgainsr",  L"delayl",        L"delaylfe"};
    // Gives each key a value of its own, 47, 61, 75 and so on up to 159, so that two swapped keys
    // would be noticed.
    for (int position = 33; const wchar_t* key : keys)
        section.write_int(key, position += 14);
    section.write(L"pos", L"120,80");
    const std::wstring before = stored(keys);
    start();

    open();
    EXPECT_EQ(screen_rect_of(window).left, 120);
    close(main_panel::ok);
    EXPECT_EQ(stored(keys), before);
    // OK leaves the processor switched on, and Cancel, tried below, leaves it switched off.
    EXPECT_EQ(stored({L"enable", L"pos"}), L"1 120,80");

    open();
    show_details();
    close(main_panel::cancel);
    EXPECT_EQ(stored(keys), before);
    EXPECT_FALSE(menu_entry(L"Multi-Channel|사용").is_checked());
}

TEST_F(multichannel_window, its_controls_reach_the_sound_and_the_settings_until_reset) {
    const auto keys = {L"speaker", L"resolution", L"master_gain", L"surround", L"outgainl",
                       L"delayr",  L"delay",      L"drc_level",   L"drc"};
    start();
    open();
    choose(main_panel::choose_layout, "Up");
    choose(main_panel::choose_resolution, "Up");
    drag(main_panel::gain_tracks[0], {0, 70});
    click(main_panel::options[3]);
    show_details();
    drag(details::speaker_tracks[0], {0, -70}, details_left);
    // The same speaker tracks serve gains and delays. After this choice the third track sets the
    // right delay, where the first one has just set the left gain.
    choose(details::choose_mode, "Down", details_left);
    drag(details::speaker_tracks[2], {0, 70}, details_left);
    drag(details::drc_track, {60, 0}, details_left);
    click(details::delay, details_left);
    // Nothing is playing, so the click brings up a message box that says compression works during
    // playback only. The box blocks its thread and has to be answered from beside it, and the key
    // drc stays 0.
    kit::meanwhile([&] {
        click(details::drc, details_left);
        EXPECT_TRUE(answer_message_box().starts_with(L"동적 영역 압축은 재생중에만"));
    });
    kit::screenshot(L"multichannel_details", window);
    close(main_panel::ok);
    EXPECT_EQ(stored(keys), L"15 3 200 0 0 2000 1 200 0");

    audio_format format;
    const std::string out = process_block(*first_component<multichannel>(), kit::to_pcm(kit::tone(0.25, 1)), format);
    ASSERT_EQ(format.type, audio_format::ieee_float);
    // At 0.25 Hz the second holds a quarter of a cycle, so the delay of the right channel hardly
    // shifts its last value. The master at 200 divides by ten; the left gain at 0 multiplies by
    // ten again, which leaves 0.5 against 0.05.
    const auto* end = reinterpret_cast<const float*>(out.data() + out.size());
    EXPECT_NEAR(end[-2], 0.5, 0.01);
    EXPECT_NEAR(end[-1], 0.05, 0.001);

    open();
    click(main_panel::reset);
    close(main_panel::ok);
    EXPECT_EQ(stored(keys), L"1 0 100 1 100 1000 0 100 0");
}

TEST_F(multichannel_window, shows_levels_and_compresses_only_while_playing) {
    section.write_int(L"drc_level", 200);
    start();
    first_component<playback_settings>()->set_output(L"WaveOut");
    open();
    show_details();
    list_info track;
    // A minute of sound outlasts the waits below, and at 0.05 it is quiet enough for the
    // compressor to raise it.
    track.path = kit::fixtures::wav(kit::tone(1000, 60, 0.05));
    kit::recorder recorder;
    core::get_player(true)->play(track);
    ASSERT_TRUE(kit::wait_until([&] { return is_lit(main_panel::level_bars[2]); }));
    EXPECT_FALSE(is_lit(main_panel::level_bars[1]));

    click(details::drc, details_left);
    // The input peaks at 0.05, so a recorded peak above 0.15 means at least three times the level.
    EXPECT_TRUE(kit::wait_until([&] { return kit::peak(recorder.next(0.2)) > 0.15; }));
    // The click left the pointer on the button; it is moved away before the button's colour is
    // read.
    kit::move_mouse(kit::point_in(window, 200, 10));
    EXPECT_TRUE(is_lit(details::drc.place, details_left));
    kit::screenshot(L"multichannel_playing", window);

    core::get_player(true)->stop(stop_reason::command);
    EXPECT_TRUE(kit::wait_until(
        [&] { return !is_lit(main_panel::level_bars[2]) && !is_lit(details::drc.place, details_left); }));
}

} // namespace

TEST_F(multichannel_window, gives_a_new_file_its_choices_in_order_and_keeps_a_stored_file_byte_for_byte) {
    start();
    open();
    close(main_panel::ok);
    const std::vector<std::string> order = {
        "speaker",   "resolution", "master_gain",       "voice_gain",    "surround_gain", "lfe_gain",
        "drc_level", "normalize",  "channel_normalize", "voice_control", "surround",      "delay",
        "outgainl",  "delayl",     "outgainc",          "delayc",        "outgainr",      "delayr",
        "outgainsl", "delaysl",    "outgainsr",         "delaysr",       "outgainlfe",    "delaylfe"};
    std::vector<std::string> keys = kit::settings_keys("vumo_dsp_multichannel.dll");
    // Keys outside the list are left out, so the comparison covers the order of the listed keys
    // and shows a missing one.
    std::erase_if(keys, [&](const std::string& key) { return std::ranges::find(order, key) == order.end(); });
    EXPECT_EQ(keys, order);
    EXPECT_EQ(stored({L"speaker", L"resolution", L"master_gain", L"voice_control", L"delay", L"delaysl"}),
              L"1 0 100 1 0 1000");

    // The program has to be gone before the file is filled by hand. The values lie away from the
    // defaults, such as 40 for a master_gain of 100, so a default written back would change the
    // bytes.
    libraries.reset();
    kit::store_settings(L"vumo_dsp_multichannel.dll",
                        L"speaker=3\nresolution=2\nmaster_gain=40\nvoice_gain=160\nsurround_gain=0\nlfe_gain=200\n"
                        L"drc_level=120\nnormalize=1\nchannel_normalize=1\nvoice_control=0\nsurround=0\ndelay=1\n"
                        L"outgainl=10\ndelayl=0\noutgainc=20\ndelayc=2000\noutgainr=30\ndelayr=1500\n"
                        L"outgainsl=40\ndelaysl=500\noutgainsr=50\ndelaysr=900\noutgainlfe=60\ndelaylfe=1100");
    const std::string before = kit::settings_file();
    start();
    open();
    close(main_panel::ok);
    EXPECT_EQ(kit::settings_file(), before);
}
