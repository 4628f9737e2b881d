// The internal server "vumo_cast.exe" as the default way to broadcast, heard through our own player: the real program,
// opening the mount through its address dialog, judged at the desk's sound sink.
#include "common/core/core.h"
#include "common/core/text.h"
#include "contracts/output.h"
#include "contracts/play_manager.h"
#include "contracts/playback_settings.h"
#include "session/session_control.h"
#include "session/session_engine.h"
#include "session/session_settings.h"
#include "tests/kit/audio.h"
#include "tests/kit/desktop.h"
#include "tests/kit/files.h"
#include "tests/kit/fixtures.h"
#include "tests/kit/icecast.h"
#include "tests/kit/judges.h"
#include "tests/kit/libraries.h"
#include "tests/kit/process.h"
#include "tests/kit/recorder.h"
#include "tests/kit/screenshot.h"
#include "tests/kit/server.h"
#include "tests/kit/wait.h"
#include "tests/session/cast_start.h"

#include <gmock/gmock.h>

#include <algorithm>
#include <chrono>

namespace {

// The broadcaster's own playback keeps to the clock but reaches no speaker, so that the sink hears only the listener.
class silent_output final : public static_component<output> {
public:
    const wchar_t* get_name() override { return L"Silent"; }
    config_page* get_config_page() override { return nullptr; }
    // Restarting the clock and the count together keeps write's sum right: what is due is measured
    // from this moment.
    bool open() override {
        start_ = std::chrono::steady_clock::now();
        taken_ = 0;
        opened_ = true;
        return true;
    }
    int write(const audio_format* format, const void*, int bytes) override {
        // Zero bytes taken tells the caller to keep its data and offer it again later.
        if (paused_)
            return 0;
        if (!opened_)
            open();
        const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start_).count();
        // The lead of 0.2 seconds lets the first write succeed before any time has passed. For
        // 16-bit stereo at 44100 Hz (176400 bytes a second), one second after opening 211680 bytes
        // may have gone in all; with 200000 taken, 11680 are due.
        const long long due = static_cast<long long>((seconds + 0.2) * format->bytes_per_second()) - taken_;
        // A writer ahead of the clock gets 0, not a negative count, and the division and
        // multiplication cut the rest to whole frames: 1003 bytes due with frames of 4 become
        // 1000. The 3 left over stay due, because only what was taken is counted.
        const int taken =
            static_cast<int>(std::clamp<long long>(due, 0, bytes)) / format->frame_size() * format->frame_size();
        taken_ += taken;
        return taken;
    }
    void flush() override {}
    void pause(bool paused) override { paused_ = paused; }
    // Accepted bytes are dropped at once, so nothing is ever left to play out.
    bool is_drained() override { return true; }
    void close() override { opened_ = false; }
    int get_latency() override { return 0; }
    void set_volume(int) override {}
    void set_mute(bool) override {}
    void start_track(double) override {}
    void seek(double, int) override {}
    void fade_out(int) override {}

private:
    std::chrono::steady_clock::time_point start_;
    long long taken_ = 0;
    bool opened_ = false;
    bool paused_ = false;
};

static_component_registrar<silent_output> silent_record;

// Both the broadcast track and the measurements at the sink use this tone, so the silence before
// and the sound after are judged alike.
constexpr double tone_hertz = 441;

// A copy of the program directory less the library that hands this test program's components to whoever loads it.
std::wstring player_without_test_components() {
    const std::wstring folder = kit::temp_folder(L"VuMo Player");
    for (const std::wstring& name : kit::names_in(kit::program_path(L".")))
        if (name != L"test_program_components.dll")
            CopyFileW(kit::program_path(name).c_str(), (folder + L'\\' + name).c_str(), TRUE);
    return folder + L"\\vumo_player.exe";
}

class internal_server : public testing::Test {
protected:
    void SetUp() override {
        // Chosen before a test plays anything; the name has to match silent_output::get_name.
        first_component<playback_settings>()->set_output(L"Silent");
        settings.edit([&](session_settings& s) {
            s.cast_server_type = 0;
            s.cast_address = L"127.0.0.1";
            s.cast_port = kit::free_port();
            s.cast_password = L"internal-secret";
            s.cast_mount = L"live.mp3";
            s.cast_name = L"VuMo Test FM";
        });
        kit::ship_internal_server_settings();
    }

    bool start_broadcast() {
        std::vector<list_info> tracks;
        if (!core::add_file(
                kit::fixtures::named(L"Sunrise.wav", kit::fixtures::wav(kit::tone(tone_hertz, 120))).c_str(), tracks))
            return false;
        core::get_player(true)->play(tracks.at(0));
        return start_cast_session();
    }

    // A test that ends early leaves no broadcast for the program's exit, when the encoder's library is gone.
    void TearDown() override {
        sessions().stop();
        sessions().close();
    }

    // The path repeats cast_mount from SetUp, so the two have to change together.
    std::wstring mount_url() const {
        return L"http://127.0.0.1:" + std::to_wstring(settings.get().cast_port) + L"/live.mp3";
    }

    // As a member it is built before SetUp and destroyed after TearDown, so it outlasts the
    // stopping of the session.
    kit::loaded_libraries libraries{kit::stage::initialised};
};

TEST_F(internal_server, our_player_plays_the_mount_opened_by_its_address) {
    ASSERT_TRUE(start_broadcast()) << take_messages();
    const kit::recorder speakers;
    // Silence proves something only once the broadcast is really running, hence the wait for bytes
    // sent before the sink is measured.
    ASSERT_TRUE(kit::wait_until([] { return status.bytes_sent > 20'000; }));
    EXPECT_LT(kit::amplitude_at(speakers.next(1), tone_hertz), 0.01) << "the broadcaster itself is heard";

    kit::process program(player_without_test_components());
    const HWND main = kit::wait_for_window(L"VuMoMainWindow");
    kit::activate(main);
    kit::press_key("ctrl+l");
    // By its title: the playlist window is a dialog of the main window's too, and is on show before the question.
    const HWND question = kit::wait_for_window(L"URL 열기");
    kit::activate(question);
    kit::type_text(to_utf8(mount_url()));
    kit::press_key("Return");
    if (!kit::wait_until([&] { return !IsWindow(question); })) {
        // The text stays empty if the box is not found or does not answer, and the timeout of two
        // seconds keeps a hung dialog from blocking the test.
        wchar_t typed[256] = L"";
        SendMessageTimeoutW(FindWindowExW(question, nullptr, L"ComboBox", nullptr), WM_GETTEXT, std::size(typed),
                            LPARAM(typed), SMTO_NORMAL, 2000, nullptr);
        kit::screenshot(L"address_question_left_open");
        FAIL() << "the address box holds \"" << to_utf8(typed) << '"';
    }

    // The lower threshold only detects that the tone has arrived, since a piece may hold its
    // beginning. The exact level is judged on the three seconds after it.
    ASSERT_TRUE(kit::wait_until([&] { return kit::amplitude_at(speakers.next(0.5), tone_hertz) > 0.3; }))
        << "the tone is not heard";
    const kit::sound heard = speakers.next(3);
    EXPECT_NEAR(kit::dominant_frequency(heard), tone_hertz, 3);
    EXPECT_NEAR(kit::amplitude_at(heard, tone_hertz), 0.5, 0.1);
    EXPECT_TRUE(kit::wait_until([] { return status.listener_count == 1; })) << status.listener_count;

    // The listener goes first, then the broadcast. The two checks at the end do not wait, so the
    // server's window and port must be gone by the time close returns.
    program.kill();
    sessions().stop();
    sessions().close();
    EXPECT_FALSE(FindWindowW(L"VuMo Cast Server", L"VuMo Cast Server"));
    EXPECT_FALSE(kit::connection::to_port(settings.get().cast_port).is_open());
}

} // namespace
