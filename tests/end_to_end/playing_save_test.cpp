// A tag saved into the file that is sounding, in the installed player, by the keys and clicks that a user gives.
#include "common/core/text.h"
#include "tests/kit/judges.h"
#include "tests/kit/process.h"
#include "tests/kit/recorder.h"
#include "tests/ui/main_window/main_window_support.h"
#include "ui/dialogs/resource.h"

#include <algorithm>

namespace {

const std::vector<double> steps = {300, 500, 700, 900, 1100, 1300};

// Lasts 8 s: 0.2 s of silence and six steps of 1.3 s. Step n, counted from 0, begins at 0.2 +
// 1.3n, so 500 Hz begins at 1.5 s and 1300 Hz at 6.7 s.
kit::sound climbing() {
    kit::sound sound = kit::silence(0.2);
    for (double hertz : steps)
        sound = sound + kit::tone(hertz, 1.3);
    return sound;
}

// The answer is one of the steps whatever is heard. On pure silence all amplitudes tie and the
// first step, 300, comes back, which is why the test waits for 500.
double loudest(const kit::sound& heard) {
    return *std::ranges::max_element(steps, {}, [&](double hertz) { return kit::amplitude_at(heard, hertz); });
}

} // namespace

TEST(playing_save, a_title_saved_in_the_player_leaves_the_song_going_on) {
    kit::store_settings(L"vumo_playback.dll", L"auto_cross_enable=1\nauto_cross_length=-3000");
    // 2000 Hz is none of the steps, so the neighbour cannot pass for a part of the song.
    const std::wstring neighbour = tone_file(L"이웃", 2000, 8);
    // A Return held past the keyboard's repeat delay goes on pressing in the window that has the focus once the dialog
    // has closed.
    enum class way { return_key, click, return_held };
    for (const std::string format : {"mp3", "ogg"})
        for (const way saving : {way::return_key, way::click, way::return_held}) {
            SCOPED_TRACE(format + (saving == way::click        ? ", 저장 clicked"
                                   : saving == way::return_key ? ", Return"
                                                               : ", Return held"));
            // Each case has a file of its own, such as 재생1.mp3 for the click, so the old title is
            // there to be replaced every time.
            const std::wstring file =
                kit::fixtures::named(format_wide(L"재생%d.%s", int(saving), from_utf8(format)),
                                     kit::fixtures::encoded(from_utf8(format), climbing(),
                                                            {"-id3v2_version", 3, "-metadata", "title=옛 제목"}));
            // Recording starts before the player does, so that the song's beginning is judged too.
            kit::recorder speakers;
            kit::process player = kit::start_player({file, neighbour});
            kit::wait_for_window(main_class);
            const HWND list = kit::wait_for_window(L"재생 목록");
            ASSERT_TRUE(kit::wait_until([&] { return loudest(speakers.next(0.2)) == 500; }));

            kit::activate(list);
            kit::press_key("alt+3");
            const HWND dialog = kit::wait_for_window(L"파일 정보");
            kit::click(kit::point_in(GetDlgItem(dialog, IDC_TAG_TAB), 6, 8));
            kit::click(kit::centre_of(GetDlgItem(dialog, IDC_TITLE)));
            // Selects the old title, so that typing replaces it instead of adding to it.
            kit::press_key("ctrl+a");
            kit::type_text("New title");
            if (saving == way::click) {
                kit::click(kit::centre_of(GetDlgItem(dialog, IDC_INFO_SAVE)));
            } else if (saving == way::return_key) {
                kit::press_key("Return");
            } else {
                kit::key_down("Return");
                kit::pump_for(900);
                kit::key_up("Return");
            }
            ASSERT_TRUE(kit::wait_until([&] { return !IsWindow(dialog); }));
            // The save began after 1.5 s of the song at the earliest; 6 s more reach at least 7.5
            // s, well inside the last step.
            kit::pump_for(6000);

            const kit::sound heard = speakers.stop();
            EXPECT_EQ(kit::flaws_in_rising_tones(speakers.less_the_machines_gaps(heard), steps), "");
            // The tag is read while the player still runs, so the save cannot have been put off
            // until its exit. MP3 names the title TIT2, Ogg names it TITLE.
            EXPECT_THAT(kit::mutagen::fields(file),
                        testing::Contains(testing::Pair(testing::AnyOf("TIT2", "TITLE"), "New title")));
            // The next case finds its windows by class and title, so this player must not linger.
            player.kill();
        }
}
