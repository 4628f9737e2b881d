// The outputs under the real engine.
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

} // namespace
