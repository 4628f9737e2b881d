/*
 * Drives the track editing window through its menu groups, controls and actions, and checks the
 * list, the sheets on disk and the stored settings. open_with and open_empty find the window and
 * keep its handle, which the other helpers of the fixture use. While it is open the editor keeps a
 * working sheet beside the audio, and tests read that to see edits before they are saved. Clicks
 * and posted commands take effect only as messages are pumped, so a test waits for the change it
 * expects. A window with unsaved edits asks before it closes, and the helper that closes it has to
 * fit.
 */
#include "common/core/config_section.h"
#include "common/core/core.h"
#include "common/core/text.h"
#include "common/ui/window.h"
#include "shared/cue_sheet/cue_sheet.h"
#include "tests/kit/actions.h"
#include "tests/kit/desktop.h"
#include "tests/kit/files.h"
#include "tests/kit/fixtures.h"
#include "tests/kit/imports.h"
#include "tests/kit/libraries.h"
#include "tests/kit/screenshot.h"
#include "tests/kit/wait.h"
#include "tests/track/support.h"
#include "track/messages.h"
#include "track/resource.h"

#include <commctrl.h>
#include <mmsystem.h>

#include <dsound.h>

#include <algorithm>
#include <optional>

#include <gmock/gmock.h>

namespace {

// Unscoped, so that each value converts to the int that GetDlgItem takes. Where they stand in one
// list with the plain IDC_ macros they are cast to int, which gives the list a single type.
enum control_id {
    open_button = IDC_EDIT_OPEN,
    start_edit = IDC_START_TIME,
    length_edit = IDC_LENGTH_TIME,
    apply_times = IDC_APPLY_TIMES,
    split_silence = IDC_SPLIT_SILENCE,
    keep_tracks = IDC_KEEP_TRACKS,
    play_button = IDC_PLAY,
    split_here = IDC_SPLIT_HERE,
    position_text = IDC_POSITION_TEXT,
    save_button = IDC_SAVE_SHEET,
    undo_button = IDC_UNDO,
    redo_button = IDC_REDO,
    track_list = IDC_EDIT_TRACKS,
    utf8_box = IDC_EDIT_UTF8,
    help_button = IDC_EDIT_HELP,
    clear_history = IDC_CLEAR_HISTORY,
};

// The first track starts at 1 s, not 0, so a test can tell times in the file from times in the
// list, which count from the first track. With 12 s of audio the tracks are 3, 4 and 4 s long.
const char* album_sheet = "\xEF\xBB\xBF"
                          "PERFORMER \"가수\"\r\nFILE \"album.mp3\" WAVE\r\n"
                          "  TRACK 01 AUDIO\r\n    TITLE \"하나\"\r\n    INDEX 01 00:01:00\r\n"
                          "  TRACK 02 AUDIO\r\n    TITLE \"둘\"\r\n    INDEX 01 00:04:00\r\n"
                          "  TRACK 03 AUDIO\r\n    TITLE \"셋\"\r\n    INDEX 01 00:08:00\r\n";

// Tests run these actions by their place in the set, such as 6 for five seconds forward and 19 for
// closing the window; the full order is checked near the end.
action_set& editor_actions() {
    return actions_of(make_guid("{4442B932-D1C3-4B03-AD7D-71AB9D3A9354}"));
}

class track_edit_window : public testing::Test {
protected:
    void open_with(const std::wstring& entry_path) {
        list_info entry{.path = entry_path};
        menu_named(L"Track Edit2").execute(0, {&entry});
        window = kit::wait_for_window(L"트랙 편집");
        kit::activate(window);
    }
    // Uses the other menu group, which opens the window without a file.
    void open_empty() {
        menu_named(L"Track Edit").execute(0, {});
        window = kit::wait_for_window(L"트랙 편집");
        kit::activate(window);
    }
    HWND control(int id) const { return GetDlgItem(window, id); }
    void click(int id) const { kit::click(kit::centre_of(control(id))); }
    int rows() const { return ListView_GetItemCount(control(track_list)); }
    // Column 0 holds the track's number and name, 2 its start, 3 its length and 4 its title.
    std::wstring cell(int row, int column) const {
        wchar_t text[512] = {};
        ListView_GetItemText(control(track_list), row, column, text, 512);
        return text;
    }
    void select(int row) const {
        ListView_SetItemState(control(track_list), row, LVIS_SELECTED | LVIS_FOCUSED, LVIS_SELECTED | LVIS_FOCUSED);
    }
    // Reads a time cell: "00:00:07.400" gives 7 + 400 / 1000.0 = 7.4. The parts start at 0, so an
    // empty cell counts as 0 s.
    double seconds_in(int row, int column) const {
        int hours = 0, minutes = 0, seconds = 0, milliseconds = 0;
        std::swscanf(cell(row, column).c_str(), L"%d:%d:%d.%d", &hours, &minutes, &seconds, &milliseconds);
        return hours * 3600 + minutes * 60 + seconds + milliseconds / 1000.0;
    }
    // The sheet that the editor keeps in the folder.
    std::wstring working_sheet(const std::wstring& folder) const {
        // The name is recognised by its beginning alone. An empty result means that there is no
        // working sheet, which is how tests check that one has been removed.
        for (const std::wstring& name : kit::names_in(folder))
            if (name.starts_with(L"vumo_track_edit_"))
                return folder + L"\\" + name;
        return {};
    }
    // For a window without unsaved edits. With edits it would ask a question that nobody answers
    // here, and the wait would fail.
    void close() {
        PostMessageW(window, WM_CLOSE, 0, 0);
        ASSERT_TRUE(kit::wait_until([&] { return !IsWindow(window); }));
    }
    // Closes a window that holds edits, answering its question; returns the question.
    std::wstring close_answering(int answer) {
        std::wstring question;
        kit::meanwhile([&] { PostMessageW(window, WM_CLOSE, 0, 0); }, [&] { question = answer_message_box(answer); });
        return question;
    }
    // Answers No, which closes the window and leaves the user's sheet as it was.
    void close_letting_edits_go() {
        close_answering(IDNO);
        ASSERT_TRUE(kit::wait_until([&] { return !IsWindow(window); }));
    }

    kit::loaded_libraries libraries{kit::stage::initialised};
    HWND window = nullptr;
};

TEST_F(track_edit_window, edits_undoes_and_saves_without_moving_what_was_not_edited) {
    const std::wstring folder = kit::temp_folder(L"앨범");
    kit::fixtures::named(L"앨범\\album.mp3", kit::fixtures::mp3(kit::noise(12)));
    const std::wstring sheet = kit::temp_file(L"앨범\\album.cue", album_sheet);
    // A file of the user's in the folder where the editor keeps its working sheet; the end of the
    // test checks that it is untouched.
    kit::write_file(folder + L"\\temporary.cue", "mine");

    open_with(L"02|album.mp3|" + sheet);
    ASSERT_EQ(rows(), 3);
    // The index at 4 s less the start of the first track at 1 s.
    EXPECT_EQ(cell(1, 2), L"00:00:03.000");
    EXPECT_EQ(cell(1, 4), L"둘");
    const std::wstring working = working_sheet(folder);
    ASSERT_FALSE(working.empty());
    // The working sheet keeps the times of the file: the first track stays at 1 s and is not moved
    // to 0.
    EXPECT_THAT(kit::read_file(working),
                testing::AllOf(testing::HasSubstr("INDEX 01 00:01:00"), testing::HasSubstr("INDEX 01 00:04:00"),
                               testing::HasSubstr("INDEX 01 00:08:00")));

    select(1);
    // The fields are filled after the row has been selected. Text typed before that would be
    // written over.
    ASSERT_TRUE(kit::wait_until([&] { return window_text(control(start_edit)) == L"00:00:03.000"; }));
    SetWindowTextW(control(start_edit), L"00:00:03.500");
    SetWindowTextW(control(length_edit), L"00:00:04.000");
    click(apply_times);
    // The new start of 3.5 s and length of 4 s put the next track at 7.5 s, and the track before
    // grows from 3 to 3.5 s to meet the new start. In the file these are 4.5 s and 8.5 s; half a
    // second is 37.5 of the 75 frames, which is written as 37.
    ASSERT_TRUE(kit::wait_until([&] { return cell(2, 2) == L"00:00:07.500"; }));
    EXPECT_EQ(cell(0, 3), L"00:00:03.500");
    EXPECT_THAT(kit::read_file(working),
                testing::AllOf(testing::HasSubstr("INDEX 01 00:01:00"), testing::HasSubstr("INDEX 01 00:04:37"),
                               testing::HasSubstr("INDEX 01 00:08:37")));
    kit::screenshot(L"track_edit", window);

    click(undo_button);
    // One undo takes back the start and the length together, as they were applied in one step.
    ASSERT_TRUE(kit::wait_until([&] { return cell(2, 2) == L"00:00:07.000"; }));
    EXPECT_THAT(kit::read_file(working), testing::HasSubstr("INDEX 01 00:04:00"));
    click(redo_button);
    ASSERT_TRUE(kit::wait_until([&] { return cell(2, 2) == L"00:00:07.500"; }));

    std::wstring saved_note;
    kit::meanwhile([&] { click(save_button); }, [&] { saved_note = answer_message_box(); });
    EXPECT_EQ(saved_note, L"큐시트를 저장했습니다\n" + sheet);
    ASSERT_TRUE(kit::wait_until([&] { return kit::read_file(sheet).find("00:04:37") != std::string::npos; }));
    const cue_sheet saved = cue_sheet::parse(kit::read_file(sheet));
    ASSERT_EQ(saved.tracks.size(), 3u);
    // The first track was not edited, so its start must come back as exactly 1, without an error
    // from converting times.
    EXPECT_EQ(saved.tracks[0].start, 1);
    EXPECT_EQ(saved.tracks[1].fields.title, L"둘");
    // The track has no PERFORMER of its own, so it takes the one of the whole sheet.
    EXPECT_EQ(saved.tracks[1].fields.artist, L"가수");

    close();
    // Closing removes the working sheet and no other file.
    EXPECT_EQ(working_sheet(folder), L"");
    EXPECT_EQ(kit::read_file(folder + L"\\temporary.cue"), "mine");
}

TEST_F(track_edit_window, asks_before_saving_over_what_it_does_not_show) {
    kit::fixtures::named(L"갭\\album.mp3", kit::fixtures::mp3(kit::noise(12)));
    std::string with_pregap = album_sheet;
    // Gives track 2 a gap before its start, which the window has no place to show. A save would
    // lose it, so the editor has to ask first.
    with_pregap.insert(with_pregap.find("    INDEX 01 00:04:00"), "    INDEX 00 00:03:50\r\n");
    const std::wstring sheet = kit::temp_file(L"갭\\album.cue", with_pregap);
    open_with(sheet);
    ASSERT_EQ(rows(), 3);

    std::wstring question;
    kit::meanwhile([&] { click(save_button); }, [&] { question = answer_message_box(IDNO); });
    EXPECT_THAT(question, testing::HasSubstr(L"INDEX 00"));
    EXPECT_EQ(kit::read_file(sheet), with_pregap);
    // Saving shows two boxes, one after the other, before it returns: the question and then the
    // note that it is done. Both are answered in the same function.
    kit::meanwhile([&] { click(save_button); },
                   [&] {
                       answer_message_box(IDYES);
                       EXPECT_THAT(answer_message_box(), testing::StartsWith(L"큐시트를 저장했습니다"));
                   });
    EXPECT_NE(kit::read_file(sheet), with_pregap);
    close();
}

// Escape, the close button and the close action ask before edits that no sheet holds are lost; edits undone, or saved,
// leave nothing to ask about.
TEST_F(track_edit_window, asks_before_letting_go_of_edits_that_were_not_saved) {
    kit::fixtures::named(L"닫기\\album.mp3", kit::fixtures::mp3(kit::noise(12)));
    const std::wstring sheet = kit::temp_file(L"닫기\\album.cue", album_sheet);
    // Leaves one row fewer, which makes an unsaved edit. A failed ASSERT leaves only the lambda,
    // so the calls are wrapped in ASSERT_NO_FATAL_FAILURE to stop the test as well.
    const auto merge_first_two = [&] {
        select(0);
        // The length field fills once the selection has been taken in; merging before that would
        // have no row to work on.
        ASSERT_TRUE(kit::wait_until([&] { return !window_text(control(length_edit)).empty(); }));
        const int before = rows();
        PostMessageW(window, WM_COMMAND, IDC_MERGE_MAIN, 0);
        ASSERT_TRUE(kit::wait_until([&] { return rows() == before - 1; }));
    };
    open_with(sheet);
    ASSERT_NO_FATAL_FAILURE(merge_first_two());
    // With the only edit undone, the close that follows must not ask. If it did, close() would
    // wait in vain and fail.
    click(undo_button);
    ASSERT_TRUE(kit::wait_until([&] { return rows() == 3; }));
    close();

    open_with(sheet);
    ASSERT_NO_FATAL_FAILURE(merge_first_two());
    // Escape reaches the window as IDCANCEL, once the program's message loop has handed the key to the dialog.
    std::wstring question;
    kit::meanwhile([&] { PostMessageW(window, WM_COMMAND, IDCANCEL, 0); },
                   [&] {
                       kit::screenshot(L"track_edit_unsaved", kit::wait_for_window(L"VuMo Player"));
                       question = answer_message_box(IDCANCEL);
                   });
    EXPECT_THAT(question, testing::StartsWith(L"큐시트에 저장하지 않은 편집이 있습니다"));
    // Gives the window time to close if it wrongly took the answer for a yes; the checks below
    // would otherwise pass too early.
    kit::pump_for(200);
    ASSERT_TRUE(IsWindow(window));
    EXPECT_EQ(rows(), 2);

    EXPECT_EQ(close_answering(IDNO), question);
    ASSERT_TRUE(kit::wait_until([&] { return !IsWindow(window); }));
    EXPECT_EQ(kit::read_file(sheet), album_sheet);

    open_with(sheet);
    ASSERT_NO_FATAL_FAILURE(merge_first_two());
    // The close action asks the same question. Yes saves first, then closes, so two boxes need an
    // answer.
    kit::meanwhile([&] { editor_actions().execute(19, {}); },
                   [&] {
                       EXPECT_EQ(answer_message_box(IDYES), question);
                       EXPECT_THAT(answer_message_box(), testing::StartsWith(L"큐시트를 저장했습니다"));
                   });
    ASSERT_TRUE(kit::wait_until([&] { return !IsWindow(window); }));
    EXPECT_EQ(cue_sheet::parse(kit::read_file(sheet)).tracks.size(), 2u);

    // One track is no sheet: the save says so, and the edits stay until they are let go.
    open_with(sheet);
    // The save above left two tracks in the sheet, so this merge leaves a single one.
    ASSERT_NO_FATAL_FAILURE(merge_first_two());
    kit::meanwhile([&] { PostMessageW(window, WM_CLOSE, 0, 0); },
                   [&] {
                       answer_message_box(IDYES);
                       EXPECT_THAT(answer_message_box(), testing::StartsWith(L"트랙이 하나뿐이라"));
                   });
    kit::pump_for(200);
    ASSERT_TRUE(IsWindow(window));
    close_letting_edits_go();
    // The refused save and the answer No have both left the file with its two tracks.
    EXPECT_EQ(cue_sheet::parse(kit::read_file(sheet)).tracks.size(), 2u);
}

TEST_F(track_edit_window, hands_its_sheet_to_the_splitter_which_keeps_it) {
    kit::fixtures::named(L"추출\\album.mp3", kit::fixtures::mp3(kit::noise(12)));
    const std::wstring sheet = kit::temp_file(L"추출\\album.cue", album_sheet);
    open_with(sheet);
    click(IDC_EDIT_EXTRACT);
    HWND splitter = kit::wait_for_window([](HWND candidate) { return kit::title_of(candidate) == L"트랙 추출"; });
    // The splitter gets the working sheet, which holds the edits, and not the user's own. Its path
    // field is disabled, so no other sheet can be put in its place.
    EXPECT_EQ(window_text(GetDlgItem(splitter, IDC_SHEET_PATH)), working_sheet(kit::temp_folder(L"추출")));
    EXPECT_FALSE(IsWindowEnabled(GetDlgItem(splitter, IDC_SHEET_PATH)));
    EXPECT_EQ(ListView_GetItemCount(GetDlgItem(splitter, IDC_TRACKS)), 3);
    PostMessageW(splitter, WM_CLOSE, 0, 0);
    ASSERT_TRUE(kit::wait_until([&] { return !IsWindow(splitter); }));
    close();
}

TEST_F(track_edit_window, splits_three_pieces_at_their_silences) {
    const kit::sound music =
        kit::silence(0.5) + kit::noise(5, 1) + kit::silence(2) + kit::noise(5, 2) + kit::silence(2) + kit::noise(5, 3);
    const std::wstring audio = kit::fixtures::named(L"녹음\\녹음.mp3", kit::fixtures::mp3(music));
    open_with(audio);
    ASSERT_EQ(rows(), 1);
    SendMessageW(control(keep_tracks), BM_SETCHECK, BST_UNCHECKED, 0);

    click(split_silence);
    // The window is disabled while the search runs, so both conditions together mean that the new
    // tracks are in and the window can be used again.
    ASSERT_TRUE(kit::wait_until([&] { return rows() == 3 && IsWindowEnabled(window); }));
    EXPECT_EQ(cell(0, 2), L"00:00:00.000");
    // The pieces start at 7.5 s and 14.5 s, and a cut comes a little before the sound. The range
    // is therefore set around 7.4 and 14.4.
    EXPECT_NEAR(seconds_in(1, 2), 7.4, 0.15);
    EXPECT_NEAR(seconds_in(2, 2), 14.4, 0.15);
    EXPECT_EQ(cell(1, 4), L"");
    kit::screenshot(L"track_edit_split", window);
    close_letting_edits_go();
}

// Without a file, or without a chosen row, or where nothing comes of it, each button says why it does nothing.
TEST_F(track_edit_window, a_button_that_has_nothing_to_work_on_says_why) {
    open_empty();
    const std::wstring no_file = L"먼저 편집할 파일을 여십시오 (파일 경로 옆의 ... 단추)";
    for (int id : {int(split_silence), int(play_button), int(split_here), IDC_MERGE_MAIN, int(undo_button),
                   int(save_button), IDC_EDIT_EXTRACT, int(clear_history)}) {
        SCOPED_TRACE(id);
        std::wstring said;
        kit::meanwhile([&] { PostMessageW(window, WM_COMMAND, id, 0); },
                       [&] {
                           if (id == split_silence)
                               kit::screenshot(L"track_edit_no_file", kit::wait_for_window(L"VuMo Player"));
                           said = answer_message_box();
                       });
        EXPECT_EQ(said, no_file);
    }
    kit::screenshot(L"track_edit_empty", window);
    close();

    const std::wstring audio = kit::fixtures::named(L"한 곡\\곡.mp3", kit::fixtures::mp3(kit::noise(4)));
    open_with(audio);
    ASSERT_EQ(rows(), 1);
    // The order matters. Play comes while no row is selected, and clear_history stands twice
    // because the first run clears the history and the second must find it empty.
    const struct {
        int id;
        const wchar_t* said;
    } cases[] = {
        {play_button, L"목록에서 트랙을 먼저 선택하십시오"},
        {undo_button, L"되돌릴 편집이 없습니다"},
        {save_button, L"트랙이 하나뿐이라 큐시트로 저장할 것이 없습니다: 먼저 트랙을 나누십시오"},
        {split_silence, L"나눌 만한 무음 구간을 찾지 못했습니다\n무음 레벨이나 무음 길이를 바꾸어 다시 해 보십시오"},
        {clear_history, L"편집 히스토리를 지웠습니다: 지금까지의 편집은 되돌릴 수 없습니다"},
        {clear_history, L"지울 편집 히스토리가 없습니다"},
    };
    for (const auto& [id, expected] : cases) {
        SCOPED_TRACE(id);
        std::wstring said;
        kit::meanwhile([&] { PostMessageW(window, WM_COMMAND, id, 0); }, [&] { said = answer_message_box(); });
        EXPECT_EQ(said, expected);
    }
    // With a row selected the split gets past that check and stops at the next: nothing is
    // playing, so there is no position to split at.
    select(0);
    std::wstring said;
    kit::meanwhile([&] { PostMessageW(window, WM_COMMAND, split_here, 0); }, [&] { said = answer_message_box(); });
    EXPECT_EQ(said, L"트랙을 재생하는 동안 누르면 재생 중인 위치에서 트랙을 나눕니다");
    EXPECT_EQ(rows(), 1);
    close();
}

TEST_F(track_edit_window, a_cancelled_split_leaves_the_tracks_alone) {
    const std::wstring audio =
        kit::fixtures::named(L"긴 녹음.mp3", kit::fixtures::mp3(kit::noise(1) + kit::silence(600) + kit::noise(5)));
    open_with(audio);
    ASSERT_EQ(rows(), 1);
    const std::wstring edit_length_text = cell(0, 3);
    // The search waits past the file's first bytes until it has been cancelled, so that the cancel comes while it
    // runs, however long the screenshot takes on a busy machine.
    kit::replace_import(L"vumo_stream_file.dll", L"kernel32.dll", "ReadFile", reinterpret_cast<void*>(&kit::held_read));
    kit::held_file = L"긴 녹음.mp3";
    // The first 64 KiB are read freely, so the search gets under way before it is held.
    kit::held_from = 64 * 1024;
    kit::held_reads_may_go = false;
    const int held_before = kit::reads_held;
    kit::meanwhile([&] { click(split_silence); },
                   [&] {
                       HWND progress = kit::wait_for_window(L"긴 녹음.mp3");
                       kit::screenshot(L"track_edit_silence_progress", progress);
                       PostMessageW(progress, WM_COMMAND, IDC_SILENCE_CANCEL, 0);
                       // The progress window has to go while the read is still held, which shows
                       // that a cancel does not wait for the read. Only then may the read go on.
                       EXPECT_TRUE(kit::wait_until([&] { return !IsWindow(progress); }));
                       kit::held_reads_may_go = true;
                   });
    // Set again here for the case that the function above ended early; a held read would otherwise
    // never be let go.
    kit::held_reads_may_go = true;
    kit::held_file.clear();
    // Without this the test would also pass if the search had finished before the cancel came.
    EXPECT_GT(kit::reads_held, held_before) << "the search was not held";
    ASSERT_TRUE(kit::wait_until([&] { return IsWindowEnabled(window); }));
    EXPECT_EQ(rows(), 1);
    EXPECT_EQ(cell(0, 3), edit_length_text);
    close();
}

TEST_F(track_edit_window, splits_a_track_where_its_preview_plays) {
    kit::fixtures::named(L"미리\\album.mp3", kit::fixtures::mp3(kit::noise(12)));
    const std::wstring sheet = kit::temp_file(L"미리\\album.cue", album_sheet);
    open_with(sheet);
    select(2);
    click(play_button);
    // The time is padded with zeros to a fixed width, so comparing the texts gives the same order
    // as comparing the times.
    ASSERT_TRUE(kit::wait_until([&] { return window_text(control(position_text)) >= L"현재 위치 : 00:00:01.000"; }));
    kit::screenshot(L"track_edit_preview", window);
    EXPECT_FALSE(IsWindowVisible(control(play_button)));
    // Where the preview plays as the click arrives, shown at once by the timer that shows it each tenth of a second.
    double at_click = 0;
    // The filter sees the button release before the window does. Sending WM_TIMER brings the shown
    // position up to date at that moment, and returning false lets the release go on to the
    // button.
    kit::set_message_filter([&](MSG& message) {
        if (message.message == WM_LBUTTONUP && message.hwnd == control(split_here)) {
            SendMessageW(window, WM_TIMER, 0, 0);
            int hours = 0, minutes = 0, seconds = 0, milliseconds = 0;
            std::swscanf(window_text(control(position_text)).c_str(), L"현재 위치 : %d:%d:%d.%d", &hours, &minutes,
                         &seconds, &milliseconds);
            at_click = hours * 3600 + minutes * 60 + seconds + milliseconds / 1000.0;
        }
        return false;
    });
    click(split_here);
    const bool split = kit::wait_until([&] { return rows() == 4; });
    // The filter refers to local variables, so it is removed before the ASSERT below can leave the
    // test.
    kit::set_message_filter({});
    ASSERT_TRUE(split);
    EXPECT_GE(at_click, 1);
    // The first part must end where the preview stood at the click, or slightly later, since the
    // preview plays on until the split is made.
    EXPECT_GE(seconds_in(2, 3), at_click - 0.02);
    EXPECT_LT(seconds_in(2, 3), at_click + 0.5);
    // The split only divides the track of 4 s: the two parts add up to its length. The new row
    // gets number 04 and an empty title.
    EXPECT_NEAR(seconds_in(2, 3) + seconds_in(3, 3), 4, 0.1);
    EXPECT_EQ(cell(3, 4), L"");
    EXPECT_EQ(cell(3, 0).substr(0, 3), L"04|");
    close_letting_edits_go();
}

TEST_F(track_edit_window, a_preview_jumped_past_its_end_ends_and_resets_the_buttons) {
    kit::fixtures::named(L"끝\\album.mp3", kit::fixtures::mp3(kit::noise(12)));
    open_with(kit::temp_file(L"끝\\album.cue", album_sheet));
    select(0);
    // Should the preview not show as playing, these tell a lost click from a preview that ended at once or was late.
    const ULONGLONG clicked = GetTickCount64();
    std::optional<ULONGLONG> released, started, ended;
    // Notes how many milliseconds after the click each message came by. The three values stay
    // empty for messages that never came, and they are printed only if the preview does not show
    // as playing.
    kit::set_message_filter([&](MSG& message) {
        if (message.message == WM_LBUTTONUP && message.hwnd == control(play_button))
            released = GetTickCount64() - clicked;
        else if (message.message == msg_preview_started && message.hwnd == window)
            started = GetTickCount64() - clicked;
        else if (message.message == msg_preview_ended && message.hwnd == window)
            ended = GetTickCount64() - clicked;
        return false;
    });
    click(play_button);
    const bool playing = kit::wait_until([&] { return !IsWindowVisible(control(play_button)); });
    kit::set_message_filter({});
    if (!playing)
        kit::screenshot(L"preview_not_playing", window);
    ASSERT_TRUE(playing) << "ms after the click: button released " << testing::PrintToString(released)
                         << ", preview started " << testing::PrintToString(started) << ", ended "
                         << testing::PrintToString(ended);
    editor_actions().execute(6, {}); // "5초 뒤", past the end of a track of 3 s
    // The play button is hidden during a preview, so its return shows that the jump has ended the
    // preview and not left it waiting past the end.
    ASSERT_TRUE(kit::wait_until([&] { return IsWindowVisible(control(play_button)); }));
    EXPECT_EQ(window_text(control(position_text)), L"현재 위치 : 00:00:00.000");
    close();
}

// Stands in for DirectSoundCreate8 and has the same signature. It sets the result to null and
// reports a missing driver, so the test gives the same result on machines with and without a sound
// device.
HRESULT WINAPI no_sound_device(const GUID*, IDirectSound8** made, IUnknown*) {
    *made = nullptr;
    return DSERR_NODRIVER;
}

TEST_F(track_edit_window, a_preview_that_cannot_open_the_sound_device_says_so_and_resets_the_buttons) {
    kit::replace_import(L"vumo_out_ds.dll", L"dsound.dll", "DirectSoundCreate8",
                        reinterpret_cast<void*>(no_sound_device));
    kit::fixtures::named(L"장치\\album.mp3", kit::fixtures::mp3(kit::noise(12)));
    open_with(kit::temp_file(L"장치\\album.cue", album_sheet));
    select(0);
    EXPECT_EQ(kit::message_shown_by([&] { click(play_button); }),
              L"출력콤포넌트를 생성할 수 없거나 해당 트랙의 오디오 형식을 출력할수 없습니다");
    EXPECT_TRUE(IsWindowVisible(control(play_button)));
    EXPECT_EQ(window_text(control(position_text)), L"현재 위치 : 00:00:00.000");
    close();
}

TEST_F(track_edit_window, opens_once_and_its_actions_need_it_open) {
    // No window is open, so none of these may show anything. Places 20 and 25 lie past the last
    // action, 19, and must be ignored as well.
    for (int index : {1, 3, 4, 7, 10, 13, 14, 15, 16, 17, 18, 19, 20, 25})
        editor_actions().execute(index, {});
    kit::pump_for(200);
    EXPECT_TRUE(kit::visible_windows_without_tips(GetCurrentProcessId()).empty());

    const wchar_t* caption = nullptr;
    menu_named(L"Track Edit").get_caption(0, &caption);
    EXPECT_STREQ(caption, L"트랙 관리|편집");
    menu_named(L"Track Edit").execute(0, {});
    window = kit::wait_for_window(L"트랙 편집");
    EXPECT_EQ(rows(), 0);
    // Opening through the other menu group must find the window that is already open: the count
    // below stays at one.
    menu_named(L"Track Edit2").execute(0, {});
    kit::pump_for(200);
    EXPECT_EQ(kit::visible_windows_without_tips(GetCurrentProcessId()).size(), 1u);
    // The window holds no file and so no edits, which is why the close action shuts it without a
    // question.
    editor_actions().execute(19, {});
    ASSERT_TRUE(kit::wait_until([&] { return !IsWindow(window); }));
}

// The file dialog lets messages through for a moment after it has closed, and the window may go then.
TEST_F(track_edit_window, a_file_chosen_for_a_window_that_closed_meanwhile_leaves_no_working_sheet) {
    const std::wstring folder = kit::temp_folder(L"closing");
    open_with(kit::fixtures::named(L"closing\\first.mp3", kit::fixtures::mp3(kit::noise(3))));
    const std::wstring chosen = kit::fixtures::named(L"closing\\chosen.mp3", kit::fixtures::mp3(kit::noise(3, 2)));
    choose_then_close(window, open_button, chosen);
    EXPECT_FALSE(IsWindow(window));
    // Neither the sheet kept for the first file nor one for the chosen file may be left behind.
    EXPECT_EQ(working_sheet(folder), L"");
}

TEST_F(track_edit_window, keeps_its_choices_in_the_settings_file_and_brings_stored_positions_into_range) {
    const config_section stored(L"vumo_track.dll");
    // This value and the next lie outside the range of their controls. They come back at the close
    // as -70 and 5000, the nearest limits, while the 0 and the 1 below are kept as they are.
    stored.write_int(L"silence_db", -99);
    stored.write_int(L"silence_time", 999999);
    stored.write_int(L"silence_track", 0);
    stored.write_int(L"utf8", 1);
    open_empty();
    EXPECT_EQ(SendMessageW(control(keep_tracks), BM_GETCHECK, 0, 0), BST_UNCHECKED);
    EXPECT_EQ(SendMessageW(control(utf8_box), BM_GETCHECK, 0, 0), BST_CHECKED);
    close();

    // Nothing was stored under this name, nor for silence_rms and silence_mintrack, so these read
    // back the defaults that the window wrote when it closed.
    EXPECT_EQ(stored.read(L"silence_type"), L"1");
    EXPECT_EQ(stored.read(L"silence_track"), L"0");
    EXPECT_EQ(stored.read(L"silence_rms"), L"100");
    EXPECT_EQ(stored.read(L"silence_time"), L"5000");
    EXPECT_EQ(stored.read(L"silence_db"), L"-70");
    EXPECT_EQ(stored.read(L"silence_mintrack"), L"3000");
    EXPECT_EQ(stored.read(L"utf8"), L"1");
}

TEST_F(track_edit_window, its_help_shows_the_whole_text) {
    open_empty();
    std::wstring help;
    // BM_CLICK is sent, not posted, so the call returns only after the help box has been answered
    // by the second function.
    kit::meanwhile([&] { SendMessageW(control(help_button), BM_CLICK, 0, 0); },
                   [&] {
                       const HWND box = kit::wait_for_window([&](HWND each) {
                           return kit::title_of(each) == L"VuMo Player" && GetDlgItem(each, 0xFFFF);
                       });
                       help = window_text(GetDlgItem(box, 0xFFFF));
                       PostMessageW(box, WM_COMMAND, IDOK, 0);
                   });
    EXPECT_TRUE(help.starts_with(L"1. 기능\r\n1) 녹음파일을 여러 트랙으로 나눌수 있습니다.\r\n")) << to_utf8(help);
    EXPECT_TRUE(help.ends_with(L"충돌이 생겨 재생하지 못할 수 있습니다(예- 출력모듈:ASIO,Kernel Streaming)"))
        << to_utf8(help);
    // The checks above cover the beginning and the end; the count of line breaks shows that no
    // line between them has been lost.
    EXPECT_EQ(std::count(help.begin(), help.end(), L'\n'), 33);
    close();
}

// Key bindings keep an action by its place in its set.
TEST(track_windows, offer_their_actions_in_their_order) {
    kit::loaded_libraries libraries(kit::stage::initialised);
    // An action added in the middle or moved would shift the places after it, and with them the
    // numbers that the tests pass to execute.
    EXPECT_THAT(kit::actions_beside(L"트랙 편집 닫기"),
                testing::ElementsAre(
                    L"트랙 편집 파일 열기", L"트랙 편집 무음 분리 리셋", L"트랙 편집 무음으로 분리하기",
                    L"트랙 편집 재생 / 일시 정지", L"트랙 편집 정지", L"트랙 편집 5초 앞", L"트랙 편집 5초 뒤",
                    L"트랙 편집 선택된 트랙 분할", L"트랙 편집 선택된 트랙 고급 저장", L"트랙 편집 태그 저장",
                    L"트랙 편집 트랙 병합(주)", L"트랙 편집 트랙 병합(부)", L"트랙 편집 도움말", L"트랙 편집 되돌리기",
                    L"트랙 편집 다시실행", L"트랙 편집 초기 상태로 가기", L"트랙 편집 히스토리 지우기",
                    L"트랙 편집 큐시트 저장", L"트랙 편집 추출하기", L"트랙 편집 닫기"));
    EXPECT_THAT(kit::actions_beside(L"트랙 추출 닫기"),
                testing::ElementsAre(L"트랙 추출 파일 열기", L"트랙 추출 폴더 열기", L"트랙 추출 전체 선택",
                                     L"트랙 추출 선택 해제", L"트랙 추출 도움말", L"트랙 추출 시작",
                                     L"트랙 추출 닫기"));
}

} // namespace

TEST_F(track_edit_window, gives_a_new_file_its_choices_in_order_and_keeps_a_stored_file_byte_for_byte) {
    open_empty();
    close();
    // Nothing was stored before, so the file gets its keys from the close alone, in the order in
    // which the window writes them.
    EXPECT_EQ(kit::settings_keys("vumo_track.dll"),
              (std::vector<std::string>{"silence_type", "silence_track", "silence_rms", "silence_time", "silence_db",
                                        "silence_mintrack", "utf8"}));
    EXPECT_EQ(config_section(L"vumo_track.dll").read(L"utf8"), L"0");

    // The seven keys are all there, in the order checked above, with values within range. The
    // close has nothing to add, move or correct, so the file must come out with the same bytes.
    kit::store_settings(L"vumo_track.dll", L"silence_type=0\nsilence_track=0\nsilence_rms=60\nsilence_time=5000\n"
                                           L"silence_db=-20\nsilence_mintrack=1000\nutf8=1");
    const std::string before = kit::settings_file();
    open_empty();
    close();
    EXPECT_EQ(kit::settings_file(), before);
}
