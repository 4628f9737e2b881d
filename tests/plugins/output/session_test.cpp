// The outputs under the real engine.
#include "tests/kit/fixtures.h"
#include "tests/kit/libraries.h"
#include "tests/kit/recorder.h"
#include "tests/plugins/output/raw_track.h"

#include <gtest/gtest.h>

#include <mmsystem.h>

namespace {

// Wine reads its list of sound drivers once in each process.
bool remove_sound_devices() {
    const wchar_t* key = L"Software\\Wine\\Drivers";
    RegSetKeyValueW(HKEY_CURRENT_USER, key, L"Audio", REG_SZ, L"", sizeof L"");
    LoadLibraryW(L"mmdevapi.dll");
    const UINT devices = waveOutGetNumDevs();
    RegDeleteKeyValueW(HKEY_CURRENT_USER, key, L"Audio");
    return devices == 0;
}

TEST(output_session, a_track_reaches_the_sink_bit_for_bit) {
    kit::loaded_libraries libraries(kit::stage::initialised);
    const kit::sound music = kit::noise(2.5);
    for (const wchar_t* name : {L"DirectSound", L"WaveOut"}) {
        kit::recorder recorder;
        EXPECT_EQ(play_through(name, kit::silence(0.2) + music + kit::silence(0.2)), -1);
        EXPECT_EQ(kit::trim_silence(recorder.stop()), music) << name;
    }
}

TEST(output_session, without_a_sound_device_playing_ends_in_an_output_error) {
    ASSERT_TRUE(remove_sound_devices());
    kit::loaded_libraries libraries(kit::stage::initialised);
    for (const wchar_t* name : {L"DirectSound", L"WaveOut", L"SPDIF PassThrough", L"ASIO"})
        EXPECT_EQ(play_through(name, kit::noise(1)), 2) << name;
}

// WAV files from ffmpeg, played as a list by the real engine and judged at the sink.
class track_edges : public testing::TestWithParam<const wchar_t*> {
protected:
    struct heard {
        kit::sound recording;
        std::vector<kit::hearing> tracks;
    };

    heard play(const std::vector<kit::sound>& tracks) {
        std::vector<std::wstring> files;
        double seconds = 0;
        for (const kit::sound& track : tracks) {
            files.push_back(kit::fixtures::encoded(L"wav", track));
            seconds += track.seconds();
        }
        kit::recorder recorder;
        EXPECT_EQ(play_list(GetParam(), files, seconds), -1);
        heard result{recorder.stop()};
        for (const kit::sound& track : tracks) {
            const std::optional<kit::hearing> found = kit::hear(result.recording, track);
            if (!found)
                throw std::runtime_error("a track is not heard at all");
            result.tracks.push_back(*found);
        }
        return result;
    }

    kit::loaded_libraries libraries{kit::stage::initialised};
};

TEST_P(track_edges, a_play_is_heard_to_its_last_sample) {
    const kit::sound music = kit::noise(3);
    const heard result = play({kit::silence(0.2) + music});
    const std::optional<kit::hearing> found = kit::hear(result.recording, music);
    ASSERT_TRUE(found);
    EXPECT_TRUE(found->is_whole()) << testing::PrintToString(*found);
}

INSTANTIATE_TEST_SUITE_P(outputs, track_edges, testing::Values(L"DirectSound", L"WaveOut"),
                         [](const testing::TestParamInfo<const wchar_t*>& info) {
                             return std::wstring_view(info.param) == L"WaveOut" ? "waveout" : "directsound";
                         });

} // namespace
