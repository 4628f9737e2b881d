// Quitting the real program while its convert window converts a long file.
#include "common/core/config_section.h"
#include "tests/kit/desktop.h"
#include "tests/kit/files.h"
#include "tests/kit/judges.h"
#include "tests/kit/process.h"
#include "tests/kit/tools.h"
#include "tests/kit/wait.h"
#include "tests/tools/convert/long_source.h"
#include "tools/convert/resource.h"

#include <gmock/gmock.h>

TEST(convert_quit, the_player_ends_at_once_during_a_conversion_and_lets_go_of_every_file) {
    const auto folder = kit::temp_path(L"변환 중 종료");
    config_section(L"convert").write(L"encoder", L"TTA Encoder");
    config_section(L"convert").write(L"folder", folder);
    const std::wstring source = long_source(L"긴 곡.wav");
    const std::string audio = kit::ffmpeg::audio_checksum(source);

    kit::process program = kit::start_player({source});
    // The progress window, once it names the file being converted and the converter has begun to write it.
    kit::wait_for_window([](HWND candidate) {
        return GetDlgItem(candidate, IDC_TRACK_PROGRESS) && kit::title_of(candidate) == L"긴 곡.wav";
    });
    ASSERT_TRUE(kit::wait_until([&] { return kit::exists(folder + L"\\긴 곡.tta"); }));
    PostMessageW(kit::wait_for_window(L"VuMoMainWindow"), WM_CLOSE, 0, 0);
    EXPECT_EQ(program.wait(), 0u);

    EXPECT_EQ(kit::ffmpeg::audio_checksum(source), audio);
    ASSERT_THAT(kit::names_in(folder), testing::ElementsAre(L"긴 곡.tta"));
    // No converter is left writing it.
    EXPECT_TRUE(DeleteFileW((folder + L"\\긴 곡.tta").c_str()));
}
