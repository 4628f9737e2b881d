// Recording with the default settings: the main player's music and the session's own pacing, judged by ffmpeg.
#include "common/core/core.h"
#include "contracts/play_manager.h"
#include "session/session_control.h"
#include "session/session_engine.h"
#include "session/session_settings.h"
#include "tests/kit/audio.h"
#include "tests/kit/files.h"
#include "tests/kit/fixtures.h"
#include "tests/kit/imports.h"
#include "tests/kit/judges.h"
#include "tests/kit/libraries.h"
#include "tests/kit/recorder.h"
#include "tests/kit/tools.h"
#include "tests/kit/wait.h"
#include "tests/session/playing_music.h"

#include <gmock/gmock.h>

#include <windows.h>

#include <atomic>
#include <chrono>
#include <cstdio>

namespace {

using clock_type = std::chrono::steady_clock;

// A disk that keeps the recording waiting: while it is slow, each flush of the settings and each write of the encoded
// file takes half a second, as on a disk that other programs keep busy.
std::atomic<bool> disk_is_slow = false;

BOOL WINAPI slow_flush(HANDLE file) {
    if (disk_is_slow)
        Sleep(500);
    return FlushFileBuffers(file);
}

BOOL WINAPI slow_write(HANDLE file, const void* data, DWORD size, DWORD* written, OVERLAPPED* position) {
    if (disk_is_slow)
        Sleep(500);
    return WriteFile(file, data, size, written, position);
}

class recording : public testing::Test {
protected:
    void SetUp() override {
        settings.edit([](session_settings& s) { s.record.folder = kit::temp_path(L"새 폴더\\녹음"); });
    }

    // Opens the session as the record window does, in the mixing method with the voice off.
    void open_session() {
        sessions().prepare();
        sessions().set_capture_type(settings.get().capture_type);
        ASSERT_TRUE(sessions().open());
        take_messages();
        sessions().set_voice(false);
        sessions().set_capture_method(0);
    }

    // Plays a WAV of the audio in the main player and opens the session once the track sounds.
    void play_and_open_session(const kit::sound& source) {
        ASSERT_NO_FATAL_FAILURE(play_music(source));
        open_session();
    }

    // Records for about `seconds`; the file and how long the recording ran, from the press of its start to that of its
    // stop.
    std::pair<std::wstring, double> record_for(double seconds) {
        const auto began = clock_type::now();
        EXPECT_TRUE(sessions().start());
        EXPECT_TRUE(kit::wait_until(
            [&] { return std::chrono::duration<double>(clock_type::now() - began).count() >= seconds; }));
        const std::wstring file = current_file();
        const double ran = std::chrono::duration<double>(clock_type::now() - began).count();
        sessions().stop();
        return {file, ran};
    }

    kit::loaded_libraries libraries{kit::stage::initialised};
};

TEST_F(recording, a_mono_22050_hz_track_keeps_its_length_and_pitch) {
    kit::recorder speakers;
    ASSERT_NO_FATAL_FAILURE(play_and_open_session(kit::tone(441, 30, 0.5, 22050, 1)));

    const auto [file, ran] = record_for(4);
    sessions().close();
    const auto heard = speakers.next(1);

    EXPECT_THAT(file, testing::StartsWith(settings.get().record.folder + L"\\녹음 "));
    EXPECT_THAT(file, testing::EndsWith(L"초.mp3"));
    const auto decoded = kit::ffmpeg::decode(file);
    EXPECT_EQ(decoded.rate, 44100);
    // The player tells the session what it has played once per block of 4096 frames, which lasts 0.19 s at this rate:
    // what was heard after the last report before the stop comes too late for the file.
    EXPECT_NEAR(decoded.seconds(), ran, 0.25 + 4096.0 / 22050);
    const auto middle = decoded.between(0.5, decoded.seconds() - 0.5);
    EXPECT_NEAR(kit::dominant_frequency(middle), 441, 3);
    EXPECT_LT(kit::longest_silence(middle), 50u) << "a dropout";
    // At the level that the speakers get.
    EXPECT_NEAR(kit::decibels(kit::rms(middle) / kit::rms(heard)), 0, 0.5);
    EXPECT_EQ(take_messages(), L"");
}

TEST_F(recording, fades_in_at_the_start_and_out_at_the_end) {
    settings.edit([&](session_settings& s) {
        s.record_fade = true;
        s.record_fade_length = 1000;
    });
    ASSERT_NO_FATAL_FAILURE(play_and_open_session(kit::tone(441, 30)));
    const auto [file, ran] = record_for(4);
    sessions().close();

    const auto decoded = kit::ffmpeg::decode(file);
    const double end = decoded.seconds();
    const double full = kit::rms(decoded.between(1.5, end - 1.5));
    auto level_at = [&](double second) {
        return kit::decibels(kit::rms(decoded.between(second - 0.05, second + 0.05)) / full);
    };
    // The gain rises and falls in a straight line over one second.
    EXPECT_NEAR(level_at(0.5), kit::decibels(0.5), 1.5);
    EXPECT_NEAR(level_at(0.25), kit::decibels(0.25), 2);
    EXPECT_NEAR(level_at(end - 0.5), kit::decibels(0.5), 1.5);
    EXPECT_LT(level_at(end - 0.06), -20);
}

TEST_F(recording, a_pause_leaves_its_time_out_of_the_file) {
    open_session();
    const auto began = clock_type::now();
    ASSERT_TRUE(sessions().start());
    auto seconds_since = [](clock_type::time_point from) {
        return std::chrono::duration<double>(clock_type::now() - from).count();
    };
    ASSERT_TRUE(kit::wait_until([&] { return seconds_since(began) >= 1.5; }));
    sessions().pause(true);
    const auto paused = clock_type::now();
    ASSERT_TRUE(kit::wait_until([&] { return seconds_since(paused) >= 2; }));
    const double pause_length = seconds_since(paused);
    sessions().pause(false);
    ASSERT_TRUE(kit::wait_until([&] { return seconds_since(began) >= 5; }));
    const std::wstring file = current_file();
    const double ran = seconds_since(began);
    sessions().stop();
    sessions().close();

    EXPECT_NEAR(kit::ffmpeg::decode(file).seconds(), ran - pause_length, 0.3);
}

TEST_F(recording, the_voice_comes_from_the_capture_device) {
    // The desk's capture device hears its speakers, where another program plays the voice.
    const auto voice = kit::fixtures::wav(kit::tone(1000, 20));
    kit::background_tool speaker({"paplay", kit::linux_path(voice)});
    open_session();
    sessions().set_voice(true);
    const auto [file, ran] = record_for(3);
    sessions().close();

    const auto decoded = kit::ffmpeg::decode(file);
    EXPECT_NEAR(decoded.seconds(), ran, 0.3);
    EXPECT_NEAR(kit::dominant_frequency(decoded.between(1, 2.5)), 1000, 5);
}

TEST_F(recording, with_nothing_playing_faint_noise_lasts_as_long_as_the_session_ran) {
    open_session();
    const auto [file, ran] = record_for(3);
    sessions().close();

    const auto decoded = kit::ffmpeg::decode(file);
    EXPECT_NEAR(decoded.seconds(), ran, 0.25);
    EXPECT_LT(kit::peak(decoded), 10.0 / 32768);
}

// The start saves the settings and opens the file, and the writer may fall behind the music before the stop: neither
// costs the recording any of the time between the two presses.
TEST_F(recording, a_disk_that_keeps_it_waiting_loses_none_of_the_time_it_ran) {
    kit::replace_import(L"vumo_common.dll", L"kernel32.dll", "FlushFileBuffers", reinterpret_cast<void*>(&slow_flush));
    kit::replace_import(L"vumo_enc_lame.dll", L"kernel32.dll", "WriteFile", reinterpret_cast<void*>(&slow_write));
    auto seconds_since = [](clock_type::time_point from) {
        return std::chrono::duration<double>(clock_type::now() - from).count();
    };
    const struct {
        const char* name;
        bool music;
        bool slow_at_the_start;
    } rows[] = {
        // The first start of the process settles the default folders into the settings.
        {"slow as it starts, music playing", true, true},
        {"slow before the stop, music playing", true, false},
        {"slow before the stop, nothing playing", false, false},
    };
    ASSERT_NO_FATAL_FAILURE(play_and_open_session(kit::tone(441, 30)));
    for (const auto& row : rows) {
        if (!row.music)
            core::get_player(true)->stop(stop_reason::command);
        const auto began = clock_type::now();
        disk_is_slow = row.slow_at_the_start;
        EXPECT_TRUE(sessions().start()) << row.name;
        disk_is_slow = false;
        if (!row.slow_at_the_start) {
            ASSERT_TRUE(kit::wait_until([&] { return seconds_since(began) >= 2; }));
            disk_is_slow = true;
        }
        ASSERT_TRUE(kit::wait_until([&] { return seconds_since(began) >= 3.5; }));
        disk_is_slow = false;
        const std::wstring file = current_file();
        const double ran = seconds_since(began);
        sessions().stop();

        const auto decoded = kit::ffmpeg::decode(file);
        std::printf("measured: %s: %.2f s recorded of %.2f s\n", row.name, decoded.seconds(), ran);
        EXPECT_NEAR(decoded.seconds(), ran, 0.25) << row.name;
        if (row.music) {
            EXPECT_LT(kit::longest_silence(decoded.between(0.5, decoded.seconds() - 0.5)), 50u) << row.name;
        }
    }
    sessions().close();
}

TEST_F(recording, an_encoder_that_no_writer_has_creates_no_file) {
    settings.edit([&](session_settings& s) { s.record.encoder = L"vumo_enc_none.dll"; });
    open_session();
    EXPECT_FALSE(sessions().start());
    EXPECT_EQ(take_messages(), L"인코더를 생성할 수 없습니다");
    sessions().close();
    EXPECT_FALSE(kit::exists(settings.get().record.folder));
}

// Beside the encoder's own words, a recording that the disk has no more room for names the disk.
TEST_F(recording, a_full_disk_ends_the_recording_and_names_the_disk) {
    kit::replace_import(L"vumo_enc_lame.dll", L"kernel32.dll", "WriteFile",
                        reinterpret_cast<void*>(&kit::write_to_small_disk));
    kit::small_disk_room = 20'000;
    open_session();
    ASSERT_TRUE(sessions().start());
    std::wstring said;
    EXPECT_TRUE(kit::wait_until([&] { return !(said += take_messages()).empty(); }));
    sessions().stop();
    sessions().close();
    kit::small_disk_room = INT_MAX;
    EXPECT_EQ(said,
              L"인코딩 에러\n디스크 " + kit::volume_of(settings.get().record.folder) + L"에 남은 공간이 없습니다");
}

TEST_F(recording, closing_gives_the_players_back_the_volume_and_mute_the_user_chose) {
    auto& player = *core::get_player(true);
    open_session();
    sessions().set_monitor_mode(2);
    EXPECT_TRUE(player.get_mute());
    sessions().close();
    EXPECT_FALSE(player.get_mute());
    EXPECT_EQ(player.get_volume(), 1000u);
}

} // namespace
