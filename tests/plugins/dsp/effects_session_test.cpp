// The effects in the real program, worked with the mouse and judged by the recorded sound.
#include "tests/ui/main_window/main_window_support.h"

#include "plugins/dsp/multichannel/sheets.h"
#include "tests/kit/process.h"
#include "tests/kit/recorder.h"

namespace {

constexpr RECT panel = equalizer_sheet::place;
constexpr double hertz = 1000;
constexpr double amplitude = 0.1;

// The player, playing a steady tone.
class effects_session : public testing::Test {
protected:
    void start() {
        // Must come before the program starts; a short buffer lets a changed setting be heard
        // sooner.
        use_short_buffer();
        program.emplace(kit::start_player({track}));
        main = kit::wait_for_window(main_class);
        kit::activate(main);
    }
    void quit() {
        kit::activate(main);
        click_on(main, main_sheet::close);
        EXPECT_EQ(program->wait(), 0u);
    }
    void choose(const skin_sprite& button, std::initializer_list<const char*> keys) const {
        click_on(main, button, panel);
        // "#32768" is the window class of system menus. Keys sent before the menu is open would go
        // to the main window.
        kit::wait_for_window(L"#32768");
        for (const char* key : keys)
            kit::press_key(key);
    }
    // Listens in pieces of 0.2 until the tone's gain is within 2 percent of the expected one,
    // because sound already buffered plays on after a change. For 0.875 that means 0.8575 to
    // 0.8925. The gain must not be zero, as it is divided by.
    testing::AssertionResult is_heard_at(double gain) const {
        double heard = 0;
        const bool reached = kit::wait_until([&] {
            heard = kit::amplitude_at(speakers.next(0.2), hertz) / amplitude;
            return std::abs(heard / gain - 1) < 0.02;
        });
        return testing::AssertionResult(reached) << "the gain is " << heard;
    }

    const std::wstring track = kit::fixtures::wav(kit::tone(hertz, 100, amplitude));
    kit::recorder speakers;
    std::optional<kit::process> program;
    HWND main = nullptr;
};

// The gain is 3.5 (0.25 + preamp x (the band's weight + 0.18 of each neighbour's)).
TEST_F(effects_session, the_main_windows_sliders_and_preset_menu_change_the_sound_and_survive_a_restart) {
    start();
    ASSERT_TRUE(is_heard_at(1));
    // The equalizer starts switched off with a gain of 1. Switched on with flat bands, it leaves
    // 3.5 x 0.25 = 0.875.
    click_on(main, equalizer_sheet::switch_off, panel);
    EXPECT_TRUE(is_heard_at(0.875));

    choose(equalizer_sheet::presets, {"Down", "Right", "Return"});
    // 0.36 stands for two neighbours at 0.18 each; the result is about 1.09.
    EXPECT_TRUE(is_heard_at(3.5 * (0.25 + 0.8247 * (0.064 + 0.36 * 0.031)))) << "the preset Wide";
    const POINT slider = middle_of(main, equalizer_sheet::tracks[6], panel);
    kit::drag(slider, {slider.x, slider.y - 50});
    // Only the band's own weight changes with the drag. The gain is about 4.88, so the tone of 0.1
    // comes out near 0.49, below full scale.
    const double boosted = 3.5 * (0.25 + 0.8247 * (1.375 + 0.36 * 0.031));
    EXPECT_TRUE(is_heard_at(boosted));
    kit::screenshot(L"effects_session_equalizer", main);
    quit();

    // Waits for silence, so that sound from the first run cannot pass for that of the second.
    ASSERT_TRUE(kit::wait_until([&] { return kit::peak(speakers.next(0.2)) == 0; }));
    start();
    EXPECT_TRUE(is_heard_at(boosted));
    quit();
}

TEST_F(effects_session, stored_effects_run_in_playback_and_an_open_multichannel_window_is_saved_at_exit) {
    // Stored before the program starts, since it is the start that has to bring the effects up. An
    // empty container changes nothing, so the flat Equalizer 2 alone accounts for 0.875.
    config_section(L"dsp_manager").write(L"module", L"DirectShow Container|Equalizer 2");
    start();
    ASSERT_TRUE(is_heard_at(0.875));

    choose(equalizer_sheet::multichannel, {"Up", "Return"});
    const HWND window = kit::wait_for_window(L"Multi-Channel");
    kit::activate(window);
    const POINT master = middle_of(window, multichannel_sheet::gain_tracks[0]);
    kit::drag(master, {master.x, master.y + 70});
    // The drag cuts the master gain to a tenth: 0.875 x 0.1 = 0.0875.
    EXPECT_TRUE(is_heard_at(0.0875));
    SetWindowPos(window, nullptr, 800, 700, 0, 0, SWP_NOSIZE | SWP_NOZORDER);
    quit();

    // Read after the program has ended, with its window never closed by hand, so the exit itself
    // must have saved the values.
    const config_section stored(L"vumo_dsp_multichannel.dll");
    EXPECT_EQ(stored.read_int(L"master_gain"), 200);
    EXPECT_TRUE(stored.read_bool(L"enable"));
}

} // namespace
