/*
 * Drives the convert window through its controls and compares what it shows, the files it makes
 * and the settings it leaves. Settings are written before a window opens, because the window reads
 * them then and writes its choices back when it closes. A command that opens a dialog or a message
 * box does not return until that is answered, so such commands run under kit::meanwhile, with a
 * second function that finds and answers the box. Conversions that must be caught halfway use a
 * held source, which has to be released before the run can end. The tests wait for a window to be
 * gone before they read the settings or open another one, since windows are found by title.
 */
#include "common/core/config_section.h"
#include "common/core/core.h"
#include "common/core/text.h"
#include "common/ui/window.h"
#include "tests/kit/desktop.h"
#include "tests/kit/files.h"
#include "tests/kit/fixtures.h"
#include "tests/kit/judges.h"
#include "tests/kit/libraries.h"
#include "tests/kit/screenshot.h"
#include "tests/kit/wait.h"
#include "tests/tools/convert/long_source.h"
#include "tests/tools/tool_commands.h"
#include "tools/convert/resource.h"

#include <commctrl.h>

#include <shlobj.h>

#include <algorithm>
#include <array>
#include <optional>
#include <stdexcept>

#include <gmock/gmock.h>

namespace {

// The buffer starts as zeros, so a cell without text reads as an empty string; longer text is cut
// after 255 characters. The tests rely on column 0 being the path, 1 the file name and 3 the
// title.
std::wstring cell(HWND window, int row, int column) {
    wchar_t text[256] = {};
    ListView_GetItemText(GetDlgItem(window, IDC_JOBS), row, column, text, 256);
    return text;
}

void select_rows(HWND window, std::initializer_list<int> rows) {
    HWND list = GetDlgItem(window, IDC_JOBS);
    // Index -1 addresses all rows at once. Clearing them first leaves exactly the given rows
    // selected, whatever an earlier step had selected.
    ListView_SetItemState(list, -1, 0, LVIS_SELECTED);
    for (int row : rows)
        ListView_SetItemState(list, row, LVIS_SELECTED, LVIS_SELECTED);
}

// The shell finds the documents where this value of the user's shell folders says; a folder that is not there is none.
class documents_moved {
public:
    // Keeps the old value before it writes the new one, so that the destructor can put it back.
    explicit documents_moved(const std::wstring& folder) {
        wchar_t old[MAX_PATH] = {};
        // The registry call counts in bytes, not characters: MAX_PATH characters are 520 bytes
        // here.
        DWORD size = sizeof old;
        // RRF_NOEXPAND keeps a variable such as %USERPROFILE% as written. Without it the expanded
        // path would be stored on the way back and the user's setting would have changed.
        if (RegGetValueW(HKEY_CURRENT_USER, key, L"Personal", RRF_RT_REG_SZ | RRF_RT_REG_EXPAND_SZ | RRF_NOEXPAND,
                         nullptr, old, &size) == ERROR_SUCCESS)
            old_ = old;
        set(folder);
    }
    // Where no value was read before, the value is deleted instead of written empty, because an
    // empty entry is not the same as none.
    ~documents_moved() {
        if (old_)
            set(*old_);
        else
            RegDeleteKeyValueW(HKEY_CURRENT_USER, key, L"Personal");
    }

private:
    static constexpr const wchar_t* key = L"Software\\Microsoft\\Windows\\CurrentVersion\\Explorer\\User Shell Folders";

    static void set(const std::wstring& folder) {
        // The size takes in the terminating null: a folder of 8 characters is stored as (8 + 1) *
        // 2 = 18 bytes.
        const auto bytes = static_cast<DWORD>((folder.size() + 1) * sizeof(wchar_t));
        // Written as REG_EXPAND_SZ, so that variables in a value that is put back still get
        // expanded when the shell reads it.
        if (RegSetKeyValueW(HKEY_CURRENT_USER, key, L"Personal", REG_EXPAND_SZ, folder.c_str(), bytes) != ERROR_SUCCESS)
            throw std::runtime_error("the documents folder cannot be moved");
    }

    // Empty when no value could be read, which the destructor takes as the order to delete.
    std::optional<std::wstring> old_;
};

// Owns the entries of the open window for the length of a test, since the command is given
// pointers to them and not the entries themselves.
class convert_window : public testing::Test {
protected:
    // Takes the entries by value, so a test can pass the same vector again for a second window.
    // They are moved into the member before their addresses are taken; pointers to the parameter
    // would dangle after the return. A second call replaces the entries that the first selection
    // pointed to, so the earlier window has to be closed by then.
    HWND open_with(std::vector<list_info> entries) {
        entries_ = std::move(entries);
        std::vector<list_info*> selection;
        for (list_info& entry : entries_)
            selection.push_back(&entry);
        tool_menu(L"Convert").execute(0, selection);
        HWND window = kit::wait_for_window(L"변환 / 시디리핑");
        kit::activate(window);
        return window;
    }

    // Jobs named c:\0.wav, c:\1.wav and on.
    HWND open_with_numbered(int count) {
        // No files are made for these paths, so the jobs suit tests that only open, move, delete
        // or close, not ones that run a conversion.
        std::vector<list_info> entries(static_cast<std::size_t>(count));
        for (int index = 0; auto& entry : entries)
            entry.path = format_wide(L"c:\\%d.wav", index++);
        return open_with(std::move(entries));
    }

    // Must not be resized while a window is open, because the selection holds addresses inside it.
    std::vector<list_info> entries_;
};

// Gives the first column from top to bottom, which is how the tests see the order of the jobs.
std::vector<std::wstring> paths_in(HWND window) {
    std::vector<std::wstring> paths;
    for (int row = 0; row < ListView_GetItemCount(GetDlgItem(window, IDC_JOBS)); ++row)
        paths.push_back(cell(window, row, 0));
    return paths;
}

TEST_F(convert_window, converts_the_selected_files_and_shows_its_progress) {
    const kit::sound music = kit::noise(4);
    const auto folder = kit::temp_path(L"변환 결과");
    config_section(L"convert").write(L"encoder", L"TTA Encoder");
    config_section(L"convert").write(L"folder", folder);
    kit::loaded_libraries libraries(kit::stage::initialised);
    std::vector<list_info> entries(3);
    entries[0].path = kit::fixtures::named(L"첫 곡.wav", kit::fixtures::wav(music));
    entries[0].title = L"첫 곡";
    entries[1].path = L"http://example.com/radio";
    entries[2].path = kit::fixtures::named(L"둘째.wav", kit::fixtures::wav(kit::noise(3, 2)));
    HWND window = open_with(entries);

    // Three entries were handed over, but the radio address in the middle is no file to convert,
    // so two rows remain and the third entry becomes row 1.
    ASSERT_EQ(ListView_GetItemCount(GetDlgItem(window, IDC_JOBS)), 2);
    EXPECT_EQ(cell(window, 0, 1), L"첫 곡.wav");
    EXPECT_EQ(cell(window, 0, 3), L"첫 곡");
    EXPECT_TRUE(tool_menu(L"Convert").is_disabled(0));
    kit::screenshot(L"convert_window", window);

    std::wstring message;
    kit::meanwhile(
        [&] {
            // A real click returns before the run is over, unlike a sent command, so the end has
            // to be waited for.
            kit::click(kit::centre_of(GetDlgItem(window, IDC_RUN)));
            // The folder is tested first because it may not exist until the run makes it. Two
            // names alone are not enough, as a file is there before its last audio is written; the
            // window being enabled again shows that the run has ended.
            if (!kit::wait_until([&] {
                    return kit::exists(folder) && kit::names_in(folder).size() == 2 && IsWindowEnabled(window);
                }))
                throw std::runtime_error("the run does not end");
        },
        [&] {
            // The picture has to be taken before the box is answered, because the answer closes
            // it.
            kit::screenshot(L"convert_done", kit::wait_for_window(L"VuMo Player"));
            message = answer_message_box();
        });
    EXPECT_EQ(message, L"트랙 2개를 변환했습니다");
    // The listing does not follow the order of the jobs: the track converted second stands first.
    EXPECT_THAT(kit::names_in(folder), testing::ElementsAre(L"둘째.tta", L"첫 곡.tta"));
    // TTA is lossless, so the decoded track must equal the source sample for sample.
    EXPECT_EQ(kit::ffmpeg::decode(folder + L"\\첫 곡.tta"), music);
    // The whole log is compared: two tracks leave one line, so the event stands for the run.
    EXPECT_EQ(kit::read_file(kit::program_path(L"events.txt")), "변환(시디리핑)이 자동 완료될 때\n");

    PostMessageW(window, WM_CLOSE, 0, 0);
    ASSERT_TRUE(kit::wait_until([&] { return !IsWindow(window); }));
    // The run has put its folder at the head of the recent ones. A window that is only opened and
    // closed writes no such key, as the key lists in the later tests show.
    EXPECT_EQ(config_section(L"convert").read(L"recent_folder00"), folder);
    EXPECT_FALSE(tool_menu(L"Convert").is_disabled(0));
}

// Clicks the progress window's cancel and lets the held source go once the window has taken the click, which it shows
// by disabling the button: a source let go first may be converted to its end, and the next one too, before the click
// arrives on a busy machine.
void cancel_and_release(HWND progress, held_source& held) {
    const HWND cancel = GetDlgItem(progress, IDC_PROGRESS_CANCEL);
    kit::click(kit::centre_of(cancel));
    // The outcome is kept and not thrown at once, so that the source is released in either case
    // and the run is not left waiting for it.
    const bool taken = kit::wait_until([&] { return !IsWindowEnabled(cancel); });
    held.release();
    if (!taken)
        throw std::runtime_error("the progress window did not take the cancel");
}

TEST_F(convert_window, shows_the_progress_of_a_run_until_it_is_cancelled) {
    const auto folder = kit::temp_path(L"취소");
    config_section(L"convert").write(L"encoder", L"TTA Encoder");
    config_section(L"convert").write(L"folder", folder);
    kit::loaded_libraries libraries(kit::stage::initialised);
    const std::wstring long_file = long_source(L"긴 곡.wav");
    // Holds the long file back, so that the run cannot end before the picture is taken and the
    // cancel is clicked.
    held_source held(L"긴 곡.wav");
    std::vector<list_info> entries(2);
    entries[0].path = long_file;
    entries[1].path = kit::fixtures::named(L"다음.wav", kit::fixtures::wav(kit::noise(1)));
    HWND window = open_with(entries);

    std::wstring ending;
    kit::meanwhile([&] { SendMessageW(window, WM_COMMAND, IDC_RUN, 0); },
                   [&] {
                       // The convert window itself is ruled out by its handle, so what remains
                       // with a track bar is the progress window.
                       HWND progress = kit::wait_for_window([&](HWND candidate) {
                           return candidate != window && GetDlgItem(candidate, IDC_TRACK_PROGRESS);
                       });
                       // The title names the file in work. Cancelling before it appears could stop
                       // the run before any file was begun, and the end message would then differ.
                       if (!kit::wait_until([&] { return kit::title_of(progress) == L"긴 곡.wav"; }))
                           throw std::runtime_error("the progress shows no track");
                       // Gives the window time to draw itself before the picture.
                       kit::pump_for(500);
                       kit::screenshot(L"convert_progress", progress);
                       cancel_and_release(progress, held);
                       if (!kit::wait_until([&] { return !IsWindow(progress); }))
                           throw std::runtime_error("the progress stays");
                       ending = answer_message_box();
                   });
    // Only the file that was broken off is named, with the reason in brackets. The second job was
    // never begun and is not mentioned, and no count is given because no track was finished.
    EXPECT_EQ(ending, L"변환을 취소했습니다\n\n다음 파일은 변환하지 못했습니다:\n\n긴 곡.wav (변환 도중 취소했습니다)");
    // The part written up to the cancel stays in the folder. The log is not even created, since a
    // cancelled run is no completion.
    EXPECT_THAT(kit::names_in(folder), testing::ElementsAre(L"긴 곡.tta"));
    EXPECT_FALSE(kit::exists(kit::program_path(L"events.txt")));

    PostMessageW(window, WM_CLOSE, 0, 0);
    ASSERT_TRUE(kit::wait_until([&] { return !IsWindow(window); }));
}

TEST_F(convert_window, names_the_files_that_gave_no_file_in_its_end_message) {
    const auto folder = kit::temp_path(L"빈 결과");
    config_section(L"convert").write(L"encoder", L"TTA Encoder");
    config_section(L"convert").write(L"folder", folder);
    kit::loaded_libraries libraries(kit::stage::initialised);
    std::vector<list_info> entries(3);
    // The first and the last source have a length of zero and the one between them has sound, so
    // the run must get past a failure and still convert what follows.
    entries[0].path = kit::fixtures::named(L"빈 곡.wav", kit::fixtures::wav(kit::silence(0)));
    entries[1].path = kit::fixtures::named(L"곡.wav", kit::fixtures::wav(kit::noise(0.5)));
    entries[2].path = kit::fixtures::named(L"없는 소리.wav", kit::fixtures::wav(kit::silence(0, 22050, 1)));
    HWND window = open_with(entries);

    std::wstring message;
    kit::meanwhile([&] { SendMessageW(window, WM_COMMAND, IDC_RUN, 0); }, [&] { message = answer_message_box(); });
    // One of three is counted, and the two others are named in the order of their jobs, without a
    // reason in brackets, which sets them apart from a cancelled file.
    EXPECT_EQ(message,
              L"트랙 3개 중 1개를 변환했습니다\n\n다음 파일은 변환하지 못했습니다:\n\n빈 곡.wav\n없는 소리.wav");
    EXPECT_THAT(kit::names_in(folder), testing::ElementsAre(L"곡.tta"));

    PostMessageW(window, WM_CLOSE, 0, 0);
    ASSERT_TRUE(kit::wait_until([&] { return !IsWindow(window); }));
}

// The share of a progress bar that its colour fills.
double filled(HWND bar) {
    // Counts the pure blue pixels against all pixels of the bar, so the result runs from 0 to
    // about 1; a frame or a gap in the bar lowers it a little.
    const kit::picture shown = kit::screenshot(L"convert_total_progress", bar);
    // Both counts become double before the division; as whole numbers, any bar that is not full
    // would give 0.
    return double(shown.count_of(RGB(0, 0, 255))) / double(shown.pixels.size());
}

TEST_F(convert_window, counts_the_last_file_in_the_total) {
    const auto folder = kit::temp_path(L"전체");
    config_section(L"convert").write(L"encoder", L"TTA Encoder");
    config_section(L"convert").write(L"folder", folder);
    kit::loaded_libraries libraries(kit::stage::initialised);
    std::vector<list_info> entries(2);
    entries[0].path = kit::fixtures::named(L"앞.wav", kit::fixtures::wav(kit::noise(1)));
    entries[1].path = long_source(L"긴 곡.wav");
    // Only the last file is held. The first is converted to its end, and the total then stays near
    // one half for as long as the test needs.
    held_source held(L"긴 곡.wav");
    HWND window = open_with(entries);

    // Keeps the last reading even if the wait runs out, so that the checks at the end fail with
    // the number that was seen.
    double total = 0;
    std::wstring ending;
    kit::meanwhile(
        [&] { SendMessageW(window, WM_COMMAND, IDC_RUN, 0); },
        [&] {
            HWND progress = kit::wait_for_window(
                [&](HWND candidate) { return candidate != window && GetDlgItem(candidate, IDC_TRACK_PROGRESS); });
            if (!kit::wait_until([&] { return kit::title_of(progress) == L"긴 곡.wav"; }))
                throw std::runtime_error("the progress shows no second track");
            (void)kit::wait_until([&] { return (total = filled(GetDlgItem(progress, IDC_TOTAL_PROGRESS))) > 0.4; });
            kit::screenshot(L"convert_progress_last_file", progress);
            cancel_and_release(progress, held);
            if (!kit::wait_until([&] { return !IsWindow(progress); }))
                throw std::runtime_error("the progress stays");
            ending = answer_message_box();
        });
    // One track was finished before the cancel, so the count stands between the two other parts;
    // in the cancelled run without a finished track it is left out.
    EXPECT_EQ(ending, L"변환을 취소했습니다\n\n트랙 2개 중 1개를 변환했습니다\n\n다음 파일은 변환하지 못했습니다:\n\n"
                      L"긴 곡.wav (변환 도중 취소했습니다)");
    EXPECT_GT(total, 0.4) << "the first of two files is done";
    // One of two files done is 0.5, and the held one adds little to it. A total that did not count
    // the last file would already be near 1 here.
    EXPECT_LT(total, 0.6);
    PostMessageW(window, WM_CLOSE, 0, 0);
    ASSERT_TRUE(kit::wait_until([&] { return !IsWindow(window); }));
}

TEST_F(convert_window, moves_selected_rows_past_unselected_ones_only) {
    kit::loaded_libraries libraries(kit::stage::initialised);
    HWND window = open_with_numbered(4);
    HWND up = GetDlgItem(window, IDC_UP);

    // Both rows are already at the top with no unselected row above them, so nothing may move.
    // Swapping row 1 with row 0 would turn the block around.
    select_rows(window, {0, 1});
    SendMessageW(window, WM_COMMAND, IDC_UP, LPARAM(up));
    // From 0, 1, 2, 3, row 1 passes 0 and row 3 passes 2, which gives 1, 0, 3, 2.
    select_rows(window, {1, 3});
    SendMessageW(window, WM_COMMAND, IDC_UP, LPARAM(up));
    EXPECT_THAT(paths_in(window), testing::ElementsAre(L"c:\\1.wav", L"c:\\0.wav", L"c:\\3.wav", L"c:\\2.wav"));
    HWND list = GetDlgItem(window, IDC_JOBS);
    EXPECT_EQ(ListView_GetItemState(list, 0, LVIS_SELECTED) | ListView_GetItemState(list, 2, LVIS_SELECTED),
              UINT(LVIS_SELECTED));
    // The move writes the rows again, and two of them must still be selected afterwards, so that a
    // second press would go on moving the same files.
    EXPECT_EQ(ListView_GetSelectedCount(list), 2u);
    PostMessageW(window, WM_CLOSE, 0, 0);
    ASSERT_TRUE(kit::wait_until([&] { return !IsWindow(window); }));
}

TEST_F(convert_window, moves_selected_rows_down_and_keeps_a_block_at_the_bottom) {
    kit::loaded_libraries libraries(kit::stage::initialised);
    HWND window = open_with_numbered(4);
    HWND down = GetDlgItem(window, IDC_DOWN);
    HWND list = GetDlgItem(window, IDC_JOBS);

    // The mirror case of the block at the top: rows 2 and 3 have nothing below them to pass, so
    // the order stays and both remain selected.
    select_rows(window, {2, 3});
    SendMessageW(window, WM_COMMAND, IDC_DOWN, LPARAM(down));
    EXPECT_THAT(paths_in(window), testing::ElementsAre(L"c:\\0.wav", L"c:\\1.wav", L"c:\\2.wav", L"c:\\3.wav"));
    EXPECT_EQ(ListView_GetItemState(list, 2, LVIS_SELECTED) | ListView_GetItemState(list, 3, LVIS_SELECTED),
              UINT(LVIS_SELECTED));
    // Row 2 passes 3 and row 0 passes 1, which turns 0, 1, 2, 3 into 1, 0, 3, 2; the selected
    // files are then in rows 1 and 3.
    select_rows(window, {0, 2});
    SendMessageW(window, WM_COMMAND, IDC_DOWN, LPARAM(down));
    EXPECT_THAT(paths_in(window), testing::ElementsAre(L"c:\\1.wav", L"c:\\0.wav", L"c:\\3.wav", L"c:\\2.wav"));
    EXPECT_EQ(ListView_GetItemState(list, 1, LVIS_SELECTED) | ListView_GetItemState(list, 3, LVIS_SELECTED),
              UINT(LVIS_SELECTED));
    EXPECT_EQ(ListView_GetSelectedCount(list), 2u);
    PostMessageW(window, WM_CLOSE, 0, 0);
    ASSERT_TRUE(kit::wait_until([&] { return !IsWindow(window); }));
}

// The rows are written again from the jobs after a move, so the order shows that the two stayed one for one.
TEST_F(convert_window, deletes_the_selected_rows_with_their_jobs) {
    kit::loaded_libraries libraries(kit::stage::initialised);
    HWND window = open_with_numbered(4);

    // Two rows apart from each other, because the first deletion shifts the rest: with row 0 gone,
    // index 2 would mean 3.wav and no longer 2.wav.
    select_rows(window, {0, 2});
    SendMessageW(window, WM_COMMAND, IDC_DELETE, LPARAM(GetDlgItem(window, IDC_DELETE)));
    ASSERT_THAT(paths_in(window), testing::ElementsAre(L"c:\\1.wav", L"c:\\3.wav"));
    // Row 1 is now 3.wav. Had the jobs not been deleted with their rows, the move would bring back
    // a deleted path or put the wrong one first.
    select_rows(window, {1});
    SendMessageW(window, WM_COMMAND, IDC_UP, LPARAM(GetDlgItem(window, IDC_UP)));
    EXPECT_THAT(paths_in(window), testing::ElementsAre(L"c:\\3.wav", L"c:\\1.wav"));
    PostMessageW(window, WM_CLOSE, 0, 0);
    ASSERT_TRUE(kit::wait_until([&] { return !IsWindow(window); }));
}

TEST_F(convert_window, shows_its_effect_chain_and_silence_settings) {
    // The chain is stored as effect names joined by a bar, in the order in which they are applied
    // to the list.
    config_section(L"convert_dsp_manager").write(L"module", L"Equalizer 2|DirectShow Container");
    kit::loaded_libraries libraries(kit::stage::initialised);
    HWND window = open_with({});
    HWND silence = nullptr;
    kit::meanwhile(
        [&] {
            // A sent WM_COMMAND tells the window of a choice but does not press the button, so the
            // mark is set by CheckRadioButton. The settings command comes last because it does not
            // return until its dialog has closed.
            SendMessageW(window, WM_COMMAND, IDC_ALBUM_MODE, 0),
                CheckRadioButton(window, IDC_TRACK_MODE, IDC_MULTI_ALBUM_MODE, IDC_ALBUM_MODE),
                SendMessageW(window, WM_COMMAND, IDC_SILENCE_SETTINGS, 0);
        },
        [&] {
            silence = kit::wait_for_window(L"트랙간 묵음제거");
            kit::screenshot(L"convert_silence", silence);
            // Posted messages are handled in the order they were posted, so the reset is done
            // before the cancel closes the dialog.
            PostMessageW(silence, WM_COMMAND, IDC_SILENCE_RESET, 0);
            PostMessageW(silence, WM_COMMAND, IDC_SILENCE_CANCEL, 0);
        });
    kit::meanwhile([&] { SendMessageW(window, WM_COMMAND, IDC_DSP_SETTINGS, 0); },
                   [&] {
                       HWND chain = kit::wait_for_window(L"DSP 설정");
                       kit::screenshot(L"convert_dsp_chain", chain);
                       // Index 1 is DirectShow Container. LB_SETCURSEL sets the selection without
                       // notifying the dialog, and the command that follows moves that entry above
                       // Equalizer 2.
                       SendMessageW(GetDlgItem(chain, IDC_CHAIN), LB_SETCURSEL, 1, 0);
                       SendMessageW(chain, WM_COMMAND, IDC_CHAIN_UP, 0);
                       // The selection and the move were sent, so both are finished before this
                       // close is taken.
                       PostMessageW(chain, WM_CLOSE, 0, 0);
                   });
    PostMessageW(window, WM_CLOSE, 0, 0);
    ASSERT_TRUE(kit::wait_until([&] { return !IsWindow(window); }));
    // Read after the convert window has gone. The two names have changed places, so the move
    // reached the settings.
    EXPECT_EQ(config_section(L"convert_dsp_manager").read(L"module"), L"DirectShow Container|Equalizer 2");
    EXPECT_EQ(config_section(L"convert").read(L"silence_rms"), L"100");
}

} // namespace

// The TTA encoder has no settings page, and an empty chain has no effect to show.
TEST_F(convert_window, a_settings_button_with_nothing_to_show_says_why) {
    config_section(L"convert").write(L"encoder", L"TTA Encoder");
    kit::loaded_libraries libraries(kit::stage::initialised);
    HWND window = open_with({});
    // The message carries the name of the chosen encoder, which is why the test sets one instead
    // of leaving the default.
    EXPECT_EQ(kit::message_shown_by([&] { SendMessageW(window, WM_COMMAND, IDC_ENCODER_SETTINGS, 0); }),
              L"TTA Encoder에는 설정할 것이 없습니다");
    std::wstring said;
    kit::meanwhile([&] { SendMessageW(window, WM_COMMAND, IDC_DSP_SETTINGS, 0); },
                   [&] {
                       HWND chain = kit::wait_for_window(L"DSP 설정");
                       // Posted and not sent: the command opens a message box, and a send would
                       // not return to answer it.
                       PostMessageW(chain, WM_COMMAND, IDC_CHAIN_SETTINGS, 0);
                       // The title alone could match another window of the player, so the box must
                       // also have the control from which its text is read below.
                       HWND box = kit::wait_for_window([](HWND candidate) {
                           return kit::title_of(candidate) == L"VuMo Player" && GetDlgItem(candidate, 0xFFFF);
                       });
                       // The text has to be read before the answer, because it goes with the box.
                       said = window_text(GetDlgItem(box, 0xFFFF));
                       PostMessageW(box, WM_COMMAND, IDOK, 0);
                       // The box must be gone before its owner, the chain dialog, is told to
                       // close.
                       ASSERT_TRUE(kit::wait_until([&] { return !IsWindow(box); }));
                       PostMessageW(chain, WM_CLOSE, 0, 0);
                   });
    EXPECT_EQ(said, L"세부 설정을 볼 효과를 목록에서 먼저 선택하십시오");
    PostMessageW(window, WM_CLOSE, 0, 0);
    ASSERT_TRUE(kit::wait_until([&] { return !IsWindow(window); }));
}

TEST_F(convert_window, keeps_its_music_in_the_users_profile_when_the_documents_cannot_be_found) {
    // Declared first and so destroyed last: the user's own folder comes back only after the
    // libraries have been released. It also has to be in place before the window opens and fills
    // in its folder.
    const documents_moved gone(L"C:\\없는 문서");
    std::array<wchar_t, MAX_PATH> documents{};
    // Makes sure that the shell really finds no documents folder. If it still did, the check of
    // the folder below would not be testing the fallback.
    ASSERT_NE(SHGetFolderPathW(nullptr, CSIDL_PERSONAL, nullptr, SHGFP_TYPE_CURRENT, documents.data()), S_OK);
    kit::loaded_libraries libraries(kit::stage::initialised);
    std::vector<list_info> entries(1);
    entries[0].path = kit::fixtures::wav(kit::noise(0.5));
    HWND window = open_with(entries);

    wchar_t profile[MAX_PATH] = {};
    // The call gives 0 when the variable is missing, and without the profile there is nothing to
    // compare with.
    ASSERT_GT(GetEnvironmentVariableW(L"USERPROFILE", profile, MAX_PATH), 0u);
    wchar_t folder[MAX_PATH] = {};
    GetDlgItemTextW(window, IDC_FOLDER, folder, MAX_PATH);
    // No folder was written to the settings, so the field shows the window's own choice: a profile
    // of C:\Users\name gives C:\Users\name\VuMo Music.
    EXPECT_EQ(std::wstring(folder), std::wstring(profile) + L"\\VuMo Music");
    PostMessageW(window, WM_CLOSE, 0, 0);
    ASSERT_TRUE(kit::wait_until([&] { return !IsWindow(window); }));
}

TEST_F(convert_window, says_what_keeps_it_from_running) {
    config_section(L"convert").write(L"encoder", L"TTA Encoder");
    kit::loaded_libraries libraries(kit::stage::initialised);
    // Each row breaks one condition and fills the others as far as the window gets with its
    // checks, so its message can only come from that condition. The last row leaves the bracket
    // after $left open, which is a format that cannot be read, as against the row before it, which
    // has none.
    struct row {
        bool multi_album;
        std::wstring pattern, folder, format, message;
    } rows[] = {
        {true, L"", L"c:\\x", L"%title%", L"멀티 앨범게인은 앨범패턴이 있어야 합니다(예 - %album% )"},
        {false, L"", L"", L"%title%", L"저장할 폴더 경로를 입력하십시오"},
        {false, L"", L"q:\\<>", L"%title%", L"바른 폴더 경로가 아니거나 폴더를 생성할 수 없습니다"},
        {false, L"", kit::temp_path(L"out"), L"", L"파일 이름을 입력하십시오"},
        {false, L"", kit::temp_path(L"out"), L"$left(%title%", L"파일 이름 형식이 잘못되었습니다"},
    };
    std::vector<list_info> entries(1);
    entries[0].path = kit::fixtures::wav(kit::noise(0.5));
    HWND window = open_with(entries);
    // The same window serves all rows, because a refused run leaves it open. All the fields are
    // therefore set in each round, or a value from the row before would remain.
    for (const row& row : rows) {
        CheckRadioButton(window, IDC_TRACK_MODE, IDC_MULTI_ALBUM_MODE,
                         row.multi_album ? IDC_MULTI_ALBUM_MODE : IDC_TRACK_MODE);
        SetWindowTextW(GetDlgItem(window, IDC_ALBUM_PATTERN), row.pattern.c_str());
        SetWindowTextW(GetDlgItem(window, IDC_FOLDER), row.folder.c_str());
        SetWindowTextW(GetDlgItem(window, IDC_NAME_FORMAT), row.format.c_str());
        std::wstring message;
        // The refusal is a message box, and the command returns only when it has been answered.
        kit::meanwhile([&] { SendMessageW(window, WM_COMMAND, IDC_RUN, 0); }, [&] { message = answer_message_box(); });
        EXPECT_EQ(message, row.message);
    }
    PostMessageW(window, WM_CLOSE, 0, 0);
    ASSERT_TRUE(kit::wait_until([&] { return !IsWindow(window); }));
}

namespace {

TEST_F(convert_window, offers_a_format_and_asks_for_one_where_the_saved_one_is_gone) {
    config_section(L"convert").write(L"folder", kit::temp_path(L"out"));
    kit::loaded_libraries libraries(kit::stage::initialised);
    std::vector<list_info> entries(1);
    entries[0].path = kit::fixtures::wav(kit::noise(0.5));
    HWND window = open_with(entries);
    // No encoder is stored at this point, so the window offers one itself.
    EXPECT_EQ(window_text(GetDlgItem(window, IDC_ENCODER)), L"MP3 Encoder (Based LAME)");
    kit::screenshot(L"convert_window_first_run", window);
    PostMessageW(window, WM_CLOSE, 0, 0);
    ASSERT_TRUE(kit::wait_until([&] { return !IsWindow(window); }));

    // Written only after the first window has gone, since a closing window stores its own encoder
    // and would overwrite this name.
    config_section(L"convert").write(L"encoder", L"Gone Encoder");
    window = open_with(entries);
    // A stored name that matches no encoder leaves the choice blank. The window does not fall back
    // to the one it offers on a first run, so that the user notices before a run uses another
    // format.
    EXPECT_EQ(window_text(GetDlgItem(window, IDC_ENCODER)), L"");
    std::wstring message;
    kit::meanwhile([&] { SendMessageW(window, WM_COMMAND, IDC_RUN, 0); }, [&] { message = answer_message_box(); });
    EXPECT_EQ(message, L"변환 형식을 선택하십시오");
    PostMessageW(window, WM_CLOSE, 0, 0);
    ASSERT_TRUE(kit::wait_until([&] { return !IsWindow(window); }));
}

TEST_F(convert_window, its_help_shows_the_whole_text) {
    kit::loaded_libraries libraries(kit::stage::initialised);
    HWND window = open_with({});
    std::wstring help;
    kit::meanwhile([&] { SendMessageW(window, WM_COMMAND, IDC_SHOW_HELP, 0); }, [&] { help = answer_message_box(); });
    // The first and the last line are compared in full, so a text cut at either end fails.
    EXPECT_TRUE(help.starts_with(L"1. 현재 변환은 크게 트랙, 앨범, 멀티앨범으로 나누어 집니다\n")) << to_utf8(help);
    EXPECT_TRUE(help.ends_with(L"\n2) 또한 아티스트 - 타이틀 형태로 하려면 %artist% - %title% 로 설정 하십시오"))
        << to_utf8(help);
    // Ten line breaks make eleven lines, which covers the middle of the text that the two checks
    // above do not look at.
    EXPECT_EQ(std::count(help.begin(), help.end(), L'\n'), 10);
    PostMessageW(window, WM_CLOSE, 0, 0);
    ASSERT_TRUE(kit::wait_until([&] { return !IsWindow(window); }));
}

} // namespace

// A window that opens and closes again writes back what it read: the file keeps its bytes, and a new file gets its
// keys in this order.
TEST_F(convert_window, keeps_every_setting_byte_for_byte_when_it_opens_and_closes) {
    {
        // The block ends the first load of the libraries before the values below are written, so
        // the second load starts from the file as it then stands.
        kit::loaded_libraries libraries(kit::stage::initialised);
        HWND window = open_with({});
        PostMessageW(window, WM_CLOSE, 0, 0);
        ASSERT_TRUE(kit::wait_until([&] { return !IsWindow(window); }));
    }
    // The recent folders and files are missing from this list because nothing has been converted
    // yet.
    EXPECT_THAT(kit::settings_keys("convert"),
                testing::ElementsAre("type", "album_pattern", "tag", "cuesheet", "utf8", "priority", "encoder",
                                     "replaygain", "replaygain_db", "folder", "filename", "remove_silence",
                                     "silence_type", "silence_rms", "silence_db", "silence_track"));

    // Values given as a user's file might hold them, with negative numbers, Korean text and format
    // variables. Each must come back as the same text: -350 must not return in another notation.
    const std::pair<const wchar_t*, const wchar_t*> values[] = {
        {L"type", L"1"},
        {L"album_pattern", L"%album% 모음"},
        {L"tag", L"0"},
        {L"cuesheet", L"0"},
        {L"utf8", L"1"},
        {L"priority", L"-2"},
        {L"encoder", L"TTA Encoder"},
        {L"replaygain", L"2"},
        {L"replaygain_db", L"-350"},
        {L"recent_folder00", L"C:\\첫 폴더"},
        {L"recent_folder01", L"C:\\둘째 폴더"},
        {L"recent_file00", L"%title% 파일"},
        {L"folder", L"C:\\결과"},
        {L"filename", L"%artist% - %title%"},
        {L"remove_silence", L"1"},
        {L"silence_type", L"0"},
        {L"silence_rms", L"50"},
        {L"silence_db", L"-30"},
        {L"silence_track", L"4000"},
    };
    for (const auto& [key, value] : values)
        config_section(L"convert").write(key, value);
    const std::wstring file = kit::program_path(L"vumo_player.ini");
    // Taken after the last write and before the window opens, so a difference at the end can only
    // come from opening and closing.
    const std::string before = kit::read_file(file);
    kit::loaded_libraries libraries(kit::stage::initialised);

    HWND window = open_with({});
    PostMessageW(window, WM_CLOSE, 0, 0);
    ASSERT_TRUE(kit::wait_until([&] { return !IsWindow(window); }));

    EXPECT_EQ(kit::read_file(file), before);
}

TEST_F(convert_window, a_close_writes_the_choices_in_order_and_keeps_a_stored_file_byte_for_byte) {
    kit::loaded_libraries libraries(kit::stage::initialised);
    // The ASSERT in here leaves only the lambda, so after a failed close the test still goes on to
    // its next check.
    const auto close = [](HWND window) {
        PostMessageW(window, WM_CLOSE, 0, 0);
        ASSERT_TRUE(kit::wait_until([&] { return !IsWindow(window); }));
    };
    // Opens with a job in the list, where the test above uses an empty window: the keys and their
    // order must not depend on it.
    close(open_with_numbered(1));
    EXPECT_EQ(kit::settings_keys("convert"),
              (std::vector<std::string>{"type", "album_pattern", "tag", "cuesheet", "utf8", "priority", "encoder",
                                        "replaygain", "replaygain_db", "folder", "filename", "remove_silence",
                                        "silence_type", "silence_rms", "silence_db", "silence_track"}));

    // The lines stand in another order than the one the window writes by itself, and
    // recent_folder02 is empty. A close that sorted the keys or dropped the empty one would change
    // the bytes.
    kit::store_settings(L"convert", L"recent_folder00=C:\\하나\nrecent_folder01=C:\\둘\nrecent_folder02=\n"
                                    L"recent_file00=%title%\nfolder=C:\\하나\nfilename=%title%\nsilence_db=-30\ntag=0");
    // Read back after storing and not built from the text above, so the comparison covers the
    // whole file as it lay on the disk.
    const std::string before = kit::settings_file();
    close(open_with_numbered(1));
    EXPECT_EQ(kit::settings_file(), before);
}
