// Quitting the real program while its ReplayGain scanner measures an album.
#include "common/core/config_section.h"
#include "tests/kit/audio.h"
#include "tests/kit/desktop.h"
#include "tests/kit/files.h"
#include "tests/kit/fixtures.h"
#include "tests/kit/judges.h"
#include "tests/kit/process.h"
#include "tests/kit/wait.h"
#include "tools/replaygain/resource.h"

#include <gmock/gmock.h>

// Six files of a minute each give the scan enough work for the close to arrive while it runs. The
// test then asks for a normal exit code, the same sound in the files, and no replaygain field in
// any of them.
TEST(replaygain_quit, the_player_ends_at_once_during_an_album_scan_and_leaves_the_files_as_they_were) {
    std::vector<std::wstring> files;
    std::vector<std::string> audio;
    for (int index = 0; index < 6; ++index) {
        files.push_back(kit::fixtures::named(L"앨범\\" + std::to_wstring(index) + L".tta",
                                             kit::fixtures::encoded(L"tta", kit::noise(60, index + 1))));
        audio.push_back(kit::ffmpeg::audio_checksum(files.back()));
    }
    config_section(L"vumo_dsp_replaygain.dll").write_int(L"scan_mode", 1);

    kit::process program = kit::start_player(files);
    // The progress window, once it names the file being measured.
    kit::wait_for_window([](HWND candidate) {
        // The cancel button tells the progress window from others, and a title ending in .tta
        // shows that a file is in hand; closing before that would test a scan that has not begun.
        return GetDlgItem(candidate, IDC_SCAN_CANCEL) && kit::title_of(candidate).ends_with(L".tta");
    });
    // Posted, so the test doesn't wait for the player to handle the message, but for its process
    // to end.
    PostMessageW(kit::wait_for_window(L"VuMoMainWindow"), WM_CLOSE, 0, 0);
    EXPECT_EQ(program.wait(), 0u);

    for (std::size_t index = 0; index < files.size(); ++index) {
        EXPECT_EQ(kit::ffmpeg::audio_checksum(files[index]), audio[index]) << index;
        for (const auto& [key, value] : kit::mutagen::ape_fields(files[index]))
            EXPECT_FALSE(key.starts_with("replaygain_")) << index;
    }
}
