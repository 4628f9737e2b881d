// Commands of the convert window that let messages through (its run, its file dialogs) while the user closes the
// window or gives it another command.
#include "common/core/config_section.h"
#include "common/core/core.h"
#include "common/core/text.h"
#include "tests/kit/actions.h"
#include "tests/kit/audio.h"
#include "tests/kit/desktop.h"
#include "tests/kit/files.h"
#include "tests/kit/fixtures.h"
#include "tests/kit/judges.h"
#include "tests/kit/libraries.h"
#include "tests/kit/posted_work.h"
#include "tests/kit/wait.h"
#include "tests/tools/convert/long_source.h"
#include "tests/tools/tool_commands.h"
#include "tools/convert/resource.h"

#include <commctrl.h>

#include <atomic>

#include <gmock/gmock.h>

namespace {

// The selection holds addresses inside jobs, so the vector must stay alive and must not grow while
// the command may still read them. No jobs at all is allowed too: the window then opens from an
// empty selection. The window is found by its title, so an earlier window with the same title has
// to be gone before this is called again.
HWND open_with(std::vector<list_info>& jobs) {
    std::vector<list_info*> selection;
    for (list_info& job : jobs)
        selection.push_back(&job);
    tool_menu(L"Convert").execute(0, selection);
    return kit::wait_for_window(L"변환 / 시디리핑");
}

// Reads the first column of each row from top to bottom. A list without rows gives an empty
// vector, and the buffer holds at most MAX_PATH - 1 characters of a path.
std::vector<std::wstring> row_paths(HWND window) {
    const HWND rows = GetDlgItem(window, IDC_JOBS);
    std::vector<std::wstring> paths;
    for (int row = 0; row < ListView_GetItemCount(rows); ++row) {
        wchar_t text[MAX_PATH] = {};
        ListView_GetItemText(rows, row, 0, text, MAX_PATH);
        paths.emplace_back(text);
    }
    return paths;
}

// Counts how often the event's name stands in the log, not whether it does, so a second completion
// shows as 2. No log file counts as 0. The search goes on one byte after each match, which cannot
// count a name twice because the name does not overlap itself.
int completion_events() {
    if (!kit::exists(kit::program_path(L"events.txt")))
        return 0;
    const std::string log = kit::read_file(kit::program_path(L"events.txt"));
    int count = 0;
    for (std::size_t at = log.find("변환(시디리핑)"); at != std::string::npos; at = log.find("변환(시디리핑)", at + 1))
        ++count;
    return count;
}

// GetDlgItem gives null for a window without that child, so the job list tells the convert window
// apart from its progress window.
bool is_progress(HWND candidate) {
    return GetDlgItem(candidate, IDC_TRACK_PROGRESS) && !GetDlgItem(candidate, IDC_JOBS);
}

} // namespace

// The run's second start comes by a key that another window takes, or by a hotkey, while the window is disabled.
TEST(convert_commands, offers_its_actions_in_their_order) {
    kit::loaded_libraries libraries(kit::stage::initialised);
    // ElementsAre wants exactly this list, so an action that is added, dropped or moved fails
    // here.
    EXPECT_THAT(kit::actions_beside(L"변환 닫기"),
                testing::ElementsAre(L"변환 폴더 열기", L"변환 인코더 설정", L"변환 DSP 설정", L"변환 추가",
                                     L"변환 삭제", L"변환 위로", L"변환 아래로", L"변환 도움말", L"변환 실행",
                                     L"변환 닫기"));
}

TEST(convert_commands, a_second_run_is_refused_while_one_runs) {
    const auto folder = kit::temp_path(L"한 번만");
    config_section(L"convert").write(L"encoder", L"TTA Encoder");
    config_section(L"convert").write(L"folder", folder);
    kit::loaded_libraries libraries(kit::stage::initialised);
    std::vector<kit::sound> sounds;
    std::vector<list_info> jobs;
    for (int index = 0; index < 3; ++index) {
        // Each sound is kept under the index of its job, so that the decoded track can be compared
        // with its own source at the end.
        sounds.push_back(kit::noise(30, index + 1));
        jobs.push_back(
            {.path = kit::fixtures::named(format_wide(L"곡 %d.wav", index), kit::fixtures::wav(sounds.back()))});
    }
    const HWND window = open_with(jobs);
    kit::posted_work user;
    bool during_the_run = false;
    kit::meanwhile([&] { SendMessageW(window, WM_COMMAND, IDC_RUN, 0); },
                   [&] {
                       const HWND progress = kit::wait_for_window(is_progress);
                       user.run([&] {
                           // Notes whether the progress window was still there when the second run
                           // was asked for. If the first run had already ended, the checks below
                           // would say nothing about a refusal.
                           during_the_run = IsWindow(progress);
                           run_action(L"변환 실행");
                       });
                       if (!kit::wait_until([&] { return !IsWindow(progress); }, 120000))
                           throw std::runtime_error("the run does not end");
                       if (answer_message_box() != L"트랙 3개를 변환했습니다")
                           throw std::runtime_error("the run ends without its result");
                   });
    ASSERT_TRUE(during_the_run);
    // The event belongs to a run and not to a track: three tracks give one event, and a second run
    // would give two.
    EXPECT_EQ(completion_events(), 1);
    ASSERT_THAT(kit::names_in(folder), testing::ElementsAre(L"곡 0.tta", L"곡 1.tta", L"곡 2.tta"));
    for (int index = 0; index < 3; ++index)
        EXPECT_EQ(kit::ffmpeg::decode(folder + format_wide(L"\\곡 %d.tta", index)), sounds[std::size_t(index)])
            << index;
    PostMessageW(window, WM_CLOSE, 0, 0);
    EXPECT_TRUE(kit::wait_until([&] { return !IsWindow(window); }));
}

// The file dialog lets messages through for a moment after it has closed, and the window may go then, and another
// open in its place: the chosen files belong to neither.
TEST(convert_commands, files_chosen_for_a_window_that_closed_meanwhile_go_nowhere) {
    kit::loaded_libraries libraries(kit::stage::initialised);
    const std::wstring chosen = kit::fixtures::named(L"chosen.wav", kit::fixtures::wav(kit::noise(1)));
    std::vector<list_info> first = {{.path = kit::fixtures::named(L"첫 창.wav", kit::fixtures::wav(kit::noise(1, 2)))}};
    std::vector<list_info> second = {
        {.path = kit::fixtures::named(L"둘째 창.wav", kit::fixtures::wav(kit::noise(1, 3)))}};
    const HWND window = open_with(first);
    // Set in one callback and read in another. Null means that no dialog has been seen yet.
    std::atomic<HWND> file_dialog = nullptr;
    HWND reopened = nullptr;
    kit::posted_work user;
    // The null test has to come first: IsWindow is false for a null handle, so without it the
    // condition would hold before the dialog had opened.
    user.run_when([&] { return file_dialog && !IsWindow(file_dialog); },
                  [&] {
                      SendMessageW(window, WM_CLOSE, 0, 0);
                      // Both windows have the same title, and open_with looks for that title. The
                      // first must be gone, or its handle could be taken for the second one's.
                      if (!kit::wait_until([&] { return !IsWindow(window); }))
                          throw std::runtime_error("the window stays");
                      reopened = open_with(second);
                  });
    kit::meanwhile([&] { SendMessageW(window, WM_COMMAND, IDC_ADD, 0); },
                   [&] {
                       add_through_the_file_dialog(window, add_item::files, chosen,
                                                   [&](HWND dialog) { file_dialog = dialog; });
                   });
    // A handle here shows that the work between the dialog's end and the command's end really ran.
    // The second window must then list its own file and not chosen.wav.
    ASSERT_NE(reopened, nullptr);
    EXPECT_THAT(row_paths(reopened), testing::ElementsAre(second[0].path));
    PostMessageW(reopened, WM_CLOSE, 0, 0);
    EXPECT_TRUE(kit::wait_until([&] { return !IsWindow(reopened); }));
}

// The playlist's own reading closes the window (test_closing_playlist), as the user may while a long one is added.
TEST(convert_commands, a_window_closed_while_a_playlist_is_added_takes_none_of_its_files) {
    kit::loaded_libraries libraries(kit::stage::initialised);
    // The playlist starts with the title of the convert window, and the three files follow, one to
    // a line.
    std::string lines = "변환 / 시디리핑\n";
    for (int index = 0; index < 3; ++index)
        lines +=
            to_utf8(kit::fixtures::named(format_wide(L"목록 %d.wav", index), kit::fixtures::wav(kit::noise(1)))) + "\n";
    const std::wstring playlist_file = kit::temp_file(L"added.closing", lines);
    std::vector<list_info> nothing;
    const HWND window = open_with(nothing);
    kit::meanwhile([&] { SendMessageW(window, WM_COMMAND, IDC_ADD, 0); },
                   [&] { add_through_the_file_dialog(window, add_item::playlists, playlist_file); });
    // The test itself sends no close, so the window can only have gone during the adding. The menu
    // entry must be enabled again after this way of closing as well.
    EXPECT_FALSE(IsWindow(window));
    EXPECT_FALSE(tool_menu(L"Convert").is_disabled(0));
}

// The player's quit, which takes the window with its owner, is tested with the real program (convert_quit_test.cpp).
TEST(convert_commands, a_window_closed_while_it_converts_goes_at_once_and_starts_no_further_job) {
    const auto folder = kit::temp_path(L"닫힌 창");
    config_section(L"convert").write(L"encoder", L"TTA Encoder");
    config_section(L"convert").write(L"folder", folder);
    kit::loaded_libraries libraries(kit::stage::initialised);
    const std::wstring long_file = long_source(L"긴 곡.wav");
    // Taken before the run, so that the same checksum afterwards shows that breaking off left the
    // source as it was.
    const std::string source_audio = kit::ffmpeg::audio_checksum(long_file);
    // Enough for the converter to begin the file.
    held_source held(L"긴 곡.wav", 16 << 20);
    // The second job is there to be left out: had it been started, its own file would stand beside
    // the first in the folder.
    std::vector<list_info> jobs = {{.path = long_file},
                                   {.path = kit::fixtures::named(L"다음.wav", kit::fixtures::wav(kit::noise(1)))}};
    const HWND window = open_with(jobs);
    kit::posted_work user;
    kit::meanwhile([&] { SendMessageW(window, WM_COMMAND, IDC_RUN, 0); },
                   [&] {
                       const HWND progress = kit::wait_for_window(is_progress);
                       // The file is made with the first audio that reaches it.
                       if (!kit::wait_until([&] { return kit::exists(folder + L"\\긴 곡.tta"); }))
                           throw std::runtime_error("the first track is not written");
                       // The close is asked for while the source is still held. In the other order
                       // the long file could be finished, and the next one begun, before the close
                       // arrived.
                       user.run([] { run_action(L"변환 닫기"); });
                       held.release();
                       if (!kit::wait_until([&] { return !IsWindow(window) && !IsWindow(progress); }))
                           throw std::runtime_error("the window stays");
                   });
    // The file that was cut short stays in the folder, and a run broken off by the close writes no
    // completion event.
    EXPECT_THAT(kit::names_in(folder), testing::ElementsAre(L"긴 곡.tta"));
    EXPECT_EQ(completion_events(), 0);
    EXPECT_EQ(kit::ffmpeg::audio_checksum(long_file), source_audio);
    EXPECT_FALSE(tool_menu(L"Convert").is_disabled(0));
}
