// The real program, worked with the mouse and judged by its sound and its picture.
#include "tests/ui/main_window/main_window_support.h"

#include "common/core/text.h"
#include "tests/kit/process.h"
#include "tests/kit/recorder.h"

namespace {

// Takes slice after slice of 0.2 seconds until one has the pitch at the wanted amplitude, give or
// take 0.02. For 0.5, anything between 0.48 and 0.52 will do, so a wrong volume fails as well as a
// wrong track.
bool is_heard(const kit::recorder& speakers, double hertz, double amplitude) {
    return kit::wait_until([&] { return std::abs(kit::amplitude_at(speakers.next(0.2), hertz) - amplitude) < 0.02; });
}

// Asks for a stretch of 0.3 seconds whose samples are all exactly zero; a very quiet sound is not
// enough.
bool is_silent(const kit::recorder& speakers) {
    return kit::wait_until([&] { return kit::peak(speakers.next(0.3)) == 0; });
}

// Pure white pixels in the spectrum stand for lit bars. More than 100 are wanted, so a few stray
// ones do not count.
bool has_lit_bars(HWND window) {
    return std::ranges::count(pixels_in(window, main_sheet::spectrum), RGB(255, 255, 255)) > 100;
}

HWND shown_main_window() {
    const HWND main = kit::wait_for_window(main_class);
    kit::activate(main);
    return main;
}

// Gives the point at a share of the track's width, from 0 at the left to 1 at the right, halfway
// down its height.
POINT along(HWND window, const RECT& track, double share) {
    return kit::point_in(window, track.left + static_cast<int>(width_of(track) * share),
                         (track.top + track.bottom) / 2);
}

} // namespace

TEST(main_window, first_start_shows_the_full_window_with_the_playlist_docked_below) {
    kit::process program = kit::start_player();
    const HWND main = shown_main_window();
    const RECT list = screen_rect_of(kit::wait_for_window(L"재생 목록"));

    EXPECT_TRUE(wait_for_size(main, 347, 291));
    EXPECT_EQ(kit::title_of(main), L"VuMo Player");
    // Docked means that the list shares the left edge of the main window and begins exactly where
    // that window ends.
    EXPECT_EQ(list.left, screen_rect_of(main).left);
    EXPECT_EQ(list.top, screen_rect_of(main).bottom);
    kit::screenshot(L"main_window_first_start", main);

    click_on(main, main_sheet::close);
    EXPECT_EQ(program.wait(), 0u);
}

TEST(main_window, opens_plays_pauses_seeks_steps_and_stops) {
    use_short_buffer();
    const std::wstring folder = kit::temp_folder(L"music");
    // B has two pitches of 40 seconds each, so that the ear can tell which half is playing. The
    // other file has a third pitch.
    kit::fixtures::named(L"music\\B.wav", kit::fixtures::wav(kit::tone(440, 40) + kit::tone(880, 40)));
    tone_file(L"music\\a", 1320, 60);
    kit::recorder speakers;
    kit::process program = kit::start_player();
    const HWND main = shown_main_window();
    // The cells follow the text hh:mm:ss, so 7 is the last digit of the seconds and 4 the last
    // digit of the minutes.
    const RECT seconds_digit = main_sheet::time_cells[7], minutes_digit = main_sheet::time_cells[4];
    // Taken before anything plays, to be compared with the same cell after the stop.
    const auto blank = pixels_in(main, minutes_digit);

    click_on(main, main_sheet::open);
    // The playlist is left out by its title, so that it cannot be taken for the file dialog.
    const HWND chooser = kit::wait_for_window([&](HWND window) {
        return GetWindow(window, GW_OWNER) == main && kit::title_of(window) != L"재생 목록" &&
               kit::class_of(window) == L"#32770";
    });
    kit::activate(chooser);
    // The folder is entered first. Home and shift+End then select whatever the name field holds,
    // so that the two file names replace it.
    kit::type_text(to_utf8(folder));
    kit::press_key("Return");
    kit::press_key("Home");
    kit::press_key("shift+End");
    kit::type_text("\"a.wav\" \"B.wav\"");
    kit::press_key("Return");
    // The names are typed with "a.wav" first, yet B plays first: in order of character codes, B
    // (66) comes before a (97). This is also why the next button leads to a.
    ASSERT_TRUE(is_heard(speakers, 440, 0.5)) << "a capital letter sorts first";
    EXPECT_TRUE(wait_for_title(main, L"B"));
    EXPECT_TRUE(kit::wait_until([&] { return has_lit_bars(main); }));
    const auto title = pixels_in(main, main_sheet::title);
    EXPECT_TRUE(kit::wait_until([&] { return pixels_in(main, main_sheet::title) != title; })) << "the title drifts";
    const auto first_second = pixels_in(main, seconds_digit), first_minute = pixels_in(main, minutes_digit);
    EXPECT_TRUE(kit::wait_until([&] { return pixels_in(main, seconds_digit) != first_second; }));
    kit::screenshot(L"main_window_playing", main);

    click_on(main, main_sheet::pause);
    EXPECT_TRUE(is_silent(speakers));
    EXPECT_TRUE(kit::wait_until([&] { return !has_lit_bars(main); }));
    click_on(main, main_sheet::play);
    EXPECT_TRUE(is_heard(speakers, 440, 0.5));

    // Three quarters of 80 seconds is 60, which lies in the 880 Hz half and turns the minutes
    // digit from 0 to 1.
    kit::click(along(main, main_sheet::seek_track, 0.75));
    EXPECT_TRUE(is_heard(speakers, 880, 0.5));
    EXPECT_TRUE(kit::wait_until([&] { return pixels_in(main, minutes_digit) != first_minute; }));

    click_on(main, main_sheet::next);
    EXPECT_TRUE(is_heard(speakers, 1320, 0.5));
    EXPECT_TRUE(wait_for_title(main, L"a"));

    click_on(main, main_sheet::stop);
    EXPECT_TRUE(is_silent(speakers));
    EXPECT_TRUE(wait_for_title(main, L"VuMo Player"));
    EXPECT_TRUE(kit::wait_until([&] { return pixels_in(main, minutes_digit) == blank; }));
}

TEST(main_window, a_restart_restores_volume_mute_order_place_and_compact_mode) {
    use_short_buffer();
    kit::recorder speakers;
    RECT place{};
    double quiet = 0;
    {
        // The first run has a scope of its own and must have ended before the second starts, since
        // the second is to find what the first one saved.
        kit::process program = kit::start_player({tone_file(L"짧은 노래", 440, 4)});
        const HWND main = shown_main_window();
        click_on(main, main_sheet::play_orders[0]);
        ASSERT_TRUE(is_heard(speakers, 440, 0.5));

        kit::click(along(main, main_sheet::volume_track, 0.5));
        ASSERT_TRUE(kit::wait_until([&] { return kit::peak(speakers.next(0.3)) < 0.4; }));
        // The amplitude is measured and not assumed, so the test does not depend on how the
        // slider's middle maps to loudness.
        quiet = kit::amplitude_at(speakers.next(0.3), 440);
        // is_heard allows 0.02 either way, so a level above 0.03 makes sure that silence cannot
        // pass for it later.
        EXPECT_GT(quiet, 0.03);
        click_on(main, main_sheet::mute);
        EXPECT_TRUE(is_silent(speakers));

        kit::drag(kit::point_in(main, 200, 8), kit::point_in(main, 300, 58));
        click_on(main, main_sheet::switch_mode);
        ASSERT_TRUE(wait_for_size(main, 347, 29));
        // Pulls the right edge 100 pixels outwards, from 347 to about 447. A width that differs
        // from the default shows that the restored one was really saved.
        kit::drag(kit::point_in(main, 344, 22), kit::point_in(main, 444, 22));
        ASSERT_TRUE(kit::wait_until([&] { return width_of(screen_rect_of(main)) > 400; }));
        kit::pump_for(300);
        kit::screenshot(L"main_window_compact", main);
        place = screen_rect_of(main);
        PostMessageW(main, WM_CLOSE, 0, 0);
        ASSERT_EQ(program.wait(), 0u);
    }

    kit::process program = kit::start_player();
    const HWND main = shown_main_window();
    const RECT restored = screen_rect_of(main);
    EXPECT_TRUE(EqualRect(&restored, &place));

    click_on(main, compact_sheet::play);
    ASSERT_TRUE(wait_for_title(main, L"짧은 노래"));
    kit::screenshot(L"main_window_compact_restored", main);
    // The title shows that the song has started, so a full second of zeros means that the mute was
    // kept.
    EXPECT_EQ(kit::peak(speakers.next(1)), 0);
    // The button moves with the right edge of the compact window. Its place is given for a width
    // of 347, so the extra width is added.
    click_on(main, compact_sheet::mute, {width_of(place) - 347, 0});
    EXPECT_TRUE(is_heard(speakers, 440, quiet));
    // The song lasts 4 seconds. Sound after 5 more can only come from a repeat, which means that
    // the play order was kept too.
    kit::pump_for(5000);
    EXPECT_TRUE(is_heard(speakers, 440, quiet)) << "the list repeats";
}

// As a hot key does: the window switches its form while it is down in the task bar.
TEST(main_window, a_form_switched_while_minimised_is_the_form_it_comes_back_in) {
    kit::process program = kit::start_player();
    const HWND main = shown_main_window();
    ASSERT_TRUE(wait_for_size(main, 347, 291));
    const auto switch_while_minimised = [&] {
        ShowWindow(main, SW_MINIMIZE);
        ASSERT_TRUE(kit::wait_until([&] { return IsIconic(main); }));
        // The double-click is sent straight to the window, as the mouse cannot reach it while it
        // is minimised.
        SendMessageW(main, WM_LBUTTONDBLCLK, 0, 0);
        ShowWindow(main, SW_RESTORE);
        ASSERT_TRUE(kit::wait_until([&] { return !IsIconic(main); }));
    };
    const auto size = [&] {
        return std::to_string(width_of(screen_rect_of(main))) + 'x' + std::to_string(height_of(screen_rect_of(main)));
    };
    switch_while_minimised();
    EXPECT_TRUE(wait_for_size(main, 347, 29)) << size();
    switch_while_minimised();
    EXPECT_TRUE(wait_for_size(main, 347, 291)) << size();
    // This time the form changes while the window is visible. The compact width must still be 347,
    // untouched by the two changes made while minimised.
    SendMessageW(main, WM_LBUTTONDBLCLK, 0, 0);
    EXPECT_TRUE(wait_for_size(main, 347, 29)) << "the compact width is kept: " << size();
    kit::screenshot(L"main_window_compact_after_minimised", main);
}
