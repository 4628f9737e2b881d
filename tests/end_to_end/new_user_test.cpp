// A new user's first sitting with the whole program: real keys and mouse in, sound and window titles out.
#include "common/core/text.h"
#include "tests/kit/icecast.h"
#include "tests/kit/recorder.h"
#include "tests/ui/main_window/main_window_support.h"

namespace {

constexpr const wchar_t* list_title = L"재생 목록";
// The cue sheet's second INDEX, 00:30:00, is this same length written out by hand, so the two must
// change together.
constexpr double track_seconds = 30;

// Every track is a tone of its own, by which it is known at the speakers.
struct track {
    const wchar_t* title;
    double hertz;
};

// mpeg and vorbis get their titles as tags. flac and aac are written without one, so the title
// expected of them is their file name without its extension, "3 가을" for "3 가을.flac".
constexpr track mpeg{L"봄날", 400}, vorbis{L"여름밤", 500}, flac{L"3 가을", 600}, aac{L"4 겨울", 700};
constexpr track first_half{L"Overture", 800}, second_half{L"Finale", 900};
constexpr track packed{L"packed", 1000}, radio{L"Live Song", 1100};

kit::sound sound_of(const track& which) {
    return kit::tone(which.hertz, track_seconds);
}

std::wstring install() {
    const std::wstring folder = kit::temp_folder(L"내 프로그램\\VuMo Player");
    // CopyFileW copies files and no folders, so the copy starts without whatever subfolders lie
    // beside the program.
    for (const std::wstring& name : kit::names_in(kit::program_path(L".")))
        CopyFileW(kit::program_path(name).c_str(), (folder + L'\\' + name).c_str(), TRUE);
    return folder + L"\\vumo_player.exe";
}

// The leading digits give the order that the test expects. The text file comes first by name, so
// the player has to pass over it to begin with mpeg.
std::wstring mixed_folder() {
    using namespace kit::fixtures;
    named(L"내 음악\\1.mp3", encoded(L"mp3", sound_of(mpeg), {"-metadata", "title=" + to_utf8(mpeg.title)}));
    named(L"내 음악\\2.ogg", ogg({{"TITLE", to_utf8(vorbis.title)}}, sound_of(vorbis)));
    named(L"내 음악\\3 가을.flac", encoded(L"flac", sound_of(flac)));
    named(L"내 음악\\4 겨울.m4a", encoded(L"m4a", sound_of(aac)));
    kit::temp_file(L"내 음악\\0 읽어 보기.txt", "not music");
    return kit::temp_folder(L"내 음악");
}

std::wstring cue_sheet() {
    // Both tones go into one WAV: Overture fills 0 to 30 s and Finale 30 to 60 s, which is where
    // the sheet's two indexes point.
    kit::fixtures::named(L"live.wav", kit::fixtures::wav(sound_of(first_half) + sound_of(second_half)));
    return kit::temp_file(L"live.cue", "FILE \"live.wav\" WAVE\n"
                                       "TRACK 01 AUDIO\nTITLE \"Overture\"\nINDEX 01 00:00:00\n"
                                       "TRACK 02 AUDIO\nTITLE \"Finale\"\nINDEX 01 00:30:00\n");
}

std::wstring archive() {
    using namespace kit::fixtures;
    return named(L"album.zip", zip({{L"packed.mp3", mp3(sound_of(packed))}}));
}

// The parameter is the system's locale, which sets the code page: 949 or 1252.
class new_user : public testing::TestWithParam<const char*> {
protected:
    void start(const kit::command& arguments = {}) {
        // emplace destroys the program of an earlier start before it runs the new one.
        program_.emplace(kit::command{"env", std::string("LC_ALL=") + GetParam(), "wine", installed_} + arguments);
        // The handle is fetched anew at each start, since that of an earlier run is dead. Keys go
        // to the window with the focus, so activation comes last.
        main_ = kit::wait_for_window(main_class);
        kit::wait_for_window(list_title);
        kit::activate(main_);
    }

    bool quits() {
        click_on(main_, main_sheet::close);
        // An exit with any other code never meets this condition, so quits() turns false once the
        // wait runs out.
        return kit::wait_until([&] { return program_->exit_code() == 0; });
    }

    // Presses the key of an open command, and answers its dialog.
    void open(const char* key, const std::wstring& answer) {
        kit::press_key(key);
        // The title check keeps the playlist window from being taken for the question, should it
        // too be a dialog that the main window owns.
        const HWND question = kit::wait_for_window([&](HWND window) {
            return GetWindow(window, GW_OWNER) == main_ && kit::title_of(window) != list_title &&
                   kit::class_of(window) == L"#32770";
        });
        kit::activate(question);
        kit::type_text(to_utf8(answer));
        kit::press_key("Return");
        // A failure here leaves only open(); the test itself goes on to its next plays().
        ASSERT_TRUE(kit::wait_until([&] { return !IsWindow(question); }));
        kit::activate(main_);
    }

    testing::AssertionResult plays(const track& which) {
        const kit::recorder speakers;
        // The track before may still sound, but 0.2 s holds 80 whole cycles of 400 Hz and 100 of
        // 500 Hz, so the old tone adds next to nothing at the new one's pitch.
        if (!kit::wait_until([&] { return kit::amplitude_at(speakers.next(0.2), which.hertz) > 0.4; }))
            return testing::AssertionFailure() << which.hertz << " Hz is not heard";
        if (!wait_for_title(main_, which.title))
            return testing::AssertionFailure() << "the title is " << to_utf8(kit::title_of(main_));
        return testing::AssertionSuccess();
    }

    HWND main_ = nullptr;

private:
    // Set once per fixture object, so both starts of the test run the same copy and the second
    // finds what the first stored.
    const std::wstring installed_ = install();
    std::optional<kit::background_tool> program_;
};

} // namespace

TEST_P(new_user, plays_a_folder_a_cue_sheet_an_archive_and_a_station_and_comes_back) {
    const std::wstring folder = mixed_folder(), sheet = cue_sheet(), zip = archive();
    kit::icecast station;
    station.broadcast(kit::fixtures::mp3(sound_of(radio)), "/live.mp3", "mp3");
    station.set_title("/live.mp3", to_utf8(radio.title));

    start({to_utf8(folder)});
    ASSERT_TRUE(plays(mpeg));
    for (const track& following : {vorbis, flac, aac}) {
        click_on(main_, main_sheet::next);
        ASSERT_TRUE(plays(following));
    }

    open("l", zip);
    ASSERT_TRUE(plays(packed));
    open("ctrl+l", station.url("/live.mp3"));
    ASSERT_TRUE(plays(radio));
    // The sheet is opened last because the restart below expects its first track.
    open("ctrl+o", sheet);
    ASSERT_TRUE(plays(first_half));
    ASSERT_TRUE(quits());

    // Without arguments, whatever plays now can only come from what the first run stored.
    start();
    // A button's tip must leave the keyboard alone.
    kit::move_mouse(middle_of(main_, main_sheet::minimize.place));
    kit::wait_for_window(L"tooltips_class32");
    kit::press_key("x");
    ASSERT_TRUE(plays(first_half));
    kit::press_key("b");
    ASSERT_TRUE(plays(second_half));
    EXPECT_TRUE(quits());
}

// The parameters hold hyphens and dots, which a test name may not, so the names go by position:
// index 0 is the Korean locale.
INSTANTIATE_TEST_SUITE_P(locale, new_user, testing::Values("ko_KR.UTF-8", "C.UTF-8"),
                         [](const auto& info) { return info.index == 0 ? "korean" : "english"; });
