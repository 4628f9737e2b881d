/*
 * Drives the track extraction window as a user would and checks its rows, its messages, the files
 * it writes and the settings it stores. A test puts a cue sheet in a temporary folder, opens the
 * window through the menu group, fills in folder and name format, and starts the work by a click
 * or by an action. The work ends in a message box that waits for an answer, so the start and the
 * answer run side by side in kit::meanwhile. A second open leaves an open window as it is, so a
 * test closes its window before it ends.
 */
#include "common/core/config_section.h"
#include "common/core/core.h"
#include "common/core/text.h"
#include "common/ui/window.h"
#include "tests/kit/desktop.h"
#include "tests/kit/files.h"
#include "tests/kit/judges.h"
#include "tests/kit/libraries.h"
#include "tests/kit/screen_text.h"
#include "tests/kit/screenshot.h"
#include "tests/kit/wait.h"
#include "tests/track/support.h"
#include "track/resource.h"

#include <commctrl.h>

#include <gmock/gmock.h>

namespace {

constexpr int path_edit = IDC_SHEET_PATH, sheet_button = IDC_CHOOSE_SHEET, folder_combo = IDC_FOLDER,
              name_combo = IDC_NAME_FORMAT, track_list = IDC_TRACKS, extract_button = IDC_EXTRACT;

// The byte order mark tells a reader that the Korean text is UTF-8. The tracks start at 0, 2 and 4
// s, so with 6 s of audio each is 2 s long.
const char* album_sheet = "\xEF\xBB\xBF"
                          "PERFORMER \"가수\"\r\nTITLE \"앨범\"\r\nFILE \"album.mp3\" WAVE\r\n"
                          "  TRACK 01 AUDIO\r\n    TITLE \"하나\"\r\n    INDEX 01 00:00:00\r\n"
                          "  TRACK 02 AUDIO\r\n    TITLE \"둘\"\r\n    INDEX 01 00:02:00\r\n"
                          "  TRACK 03 AUDIO\r\n    TITLE \"셋\"\r\n    INDEX 01 00:04:00\r\n";

// Tests run these actions by their place in the set: 2 checks all rows, 3 unchecks them, 5 starts
// the extraction and 6 closes the window. Places 0, 1 and 4 open a file, a folder and the help.
action_set& splitter_actions() {
    return actions_of(make_guid("{8BB7B8D6-E732-4121-92CF-6E6E95532349}"));
}

// The libraries are a member, so they stay loaded until the test body has ended and its window has
// been closed. A new fixture object for each test loads them afresh.
class splitter_window : public testing::Test {
protected:
    // The path may be a sheet, empty, or a playlist entry for one track of a sheet, written as
    // number, file and sheet with bars between. The window is found by its title, so this also
    // returns one that was open before the call.
    HWND open_with(const std::wstring& entry_path) {
        list_info entry{.path = entry_path};
        menu_named(L"Track Splitter2").execute(0, {&entry});
        HWND window = kit::wait_for_window(L"트랙 추출");
        kit::activate(window);
        return window;
    }

    static HWND control(HWND window, int id) { return GetDlgItem(window, id); }
    // Rows and columns count from 0. Column 1 holds the start time and column 3 the title.
    static std::wstring cell(HWND window, int row, int column) {
        wchar_t text[256] = {};
        ListView_GetItemText(control(window, track_list), row, column, text, 256);
        return text;
    }
    static bool is_checked(HWND window, int row) {
        return ListView_GetCheckState(control(window, track_list), row) != 0;
    }
    // The close is posted, so the window handles it when messages are next pumped, which the wait
    // allows for. A failed ASSERT leaves only this function, and the test that called it goes on.
    static void close(HWND window) {
        PostMessageW(window, WM_CLOSE, 0, 0);
        ASSERT_TRUE(kit::wait_until([&] { return !IsWindow(window); }));
    }

    kit::loaded_libraries libraries{kit::stage::initialised};
};

TEST_F(splitter_window, lists_a_cue_track_of_the_playlist_and_cuts_the_checked_rows) {
    kit::fixtures::named(L"앨범\\album.mp3", kit::fixtures::mp3(kit::noise(6)));
    const std::wstring sheet = kit::temp_file(L"앨범\\album.cue", album_sheet);
    const std::wstring folder = kit::temp_path(L"나온 곡");

    // The entry names track 2 alone, yet the window is to load the whole sheet behind it: three
    // rows, all checked.
    HWND window = open_with(L"02|album.mp3|" + sheet);
    EXPECT_EQ(window_text(control(window, path_edit)), sheet);
    ASSERT_EQ(ListView_GetItemCount(control(window, track_list)), 3);
    EXPECT_EQ(cell(window, 2, 1), L"00:00:04.000");
    EXPECT_EQ(cell(window, 1, 3), L"둘");
    EXPECT_TRUE(is_checked(window, 0) && is_checked(window, 1) && is_checked(window, 2));
    EXPECT_EQ(window_text(control(window, name_combo)), L"%artist%- %title%");

    SetWindowTextW(control(window, folder_combo), folder.c_str());
    SetWindowTextW(control(window, name_combo), L"%track% %title%");
    // Row 1 is track 2. The message must then count two tracks, and the files keep their sheet
    // numbers 1 and 3 instead of being numbered anew.
    ListView_SetCheckState(control(window, track_list), 1, FALSE);
    kit::screenshot(L"track_splitter", window);

    std::wstring message;
    // The click leads to a message box, so its answer has to come from the second function while
    // the first is still under way.
    kit::meanwhile([&] { kit::click(kit::centre_of(control(window, extract_button))); },
                   [&] { message = answer_message_box(); });
    EXPECT_EQ(message, L"트랙 2개를 추출했습니다\n\n" + folder);
    // The window may still be disabled for a moment after the box has gone.
    ASSERT_TRUE(kit::wait_until([&] { return IsWindowEnabled(window); }));
    EXPECT_THAT(kit::names_in(folder), testing::ElementsAre(L"1 하나.mp3", L"3 셋.mp3"));
    // Track 3 runs from 4 s to the end at 6 s. MP3 is cut at whole packets of about 26 ms, which
    // the tolerance allows for.
    EXPECT_NEAR(std::stod(kit::ffmpeg::probe(folder + L"\\3 셋.mp3", "format=duration")), 2, 0.1);

    close(window);
    const config_section settings(L"vumo_track.dll");
    // Read once the window has gone, when its choices have been stored. The typed format stands at
    // place 0 and place 1 is empty, so the default format that the window first showed has not
    // been kept as an earlier choice.
    EXPECT_EQ(settings.read(L"extract_folder0"), folder);
    EXPECT_EQ(settings.read(L"extract_file0"), L"%track% %title%");
    EXPECT_EQ(settings.read(L"extract_file1"), L"");
    EXPECT_EQ(settings.read(L"extract_tag"), L"1");
}

// An Ogg Vorbis file cut off after about 3.5 of its 6 s: the ending names the track that its audio does not reach.
TEST_F(splitter_window, names_in_its_ending_a_track_cut_short_by_the_source) {
    const std::string whole = kit::read_file(kit::fixtures::ogg({}, kit::noise(6)));
    kit::temp_file(L"잘림\\album.ogg", whole.substr(0, whole.size() * 6 / 10));
    std::string text = album_sheet;
    // Both names are nine characters long, so the rest of the sheet stays as it was.
    text.replace(text.find("album.mp3"), 9, "album.ogg");
    const std::wstring sheet = kit::temp_file(L"잘림\\album.cue", text);
    const std::wstring folder = kit::temp_path(L"잘린 곡");
    HWND window = open_with(sheet);
    SetWindowTextW(control(window, folder_combo), folder.c_str());
    SetWindowTextW(control(window, name_combo), L"%track% %title%");

    std::wstring message;
    kit::meanwhile([&] { kit::click(kit::centre_of(control(window, extract_button))); },
                   [&] { message = answer_message_box(); });
    // Track 2 runs from 2 to 4 s, and the message gives positions in the source, not lengths: it
    // should reach 0:04.0 and stops in the fourth second. The text ends at "0:03." because the
    // exact tenth depends on where the cut bytes leave the last whole packet.
    EXPECT_THAT(message, testing::HasSubstr(L"원본 파일의 소리가 트랙의 끝보다 먼저 끝나 짧게 잘랐습니다:\n"
                                            L"트랙 2: 2 둘.ogg (0:04.0 중 0:03."));
    close(window);
}

TEST_F(splitter_window, extracts_nothing_once_every_row_is_unchecked) {
    kit::fixtures::named(L"없음\\album.mp3", kit::fixtures::mp3(kit::noise(6)));
    const std::wstring sheet = kit::temp_file(L"없음\\album.cue", album_sheet);
    const std::wstring folder = kit::temp_path(L"빈 폴더");
    HWND window = open_with(sheet);
    SetWindowTextW(control(window, folder_combo), folder.c_str());
    // After this no row is checked, so the start below has nothing to do and must say so instead
    // of ending without a word.
    splitter_actions().execute(3, {});
    EXPECT_FALSE(is_checked(window, 0) || is_checked(window, 1) || is_checked(window, 2));
    std::wstring message;
    kit::meanwhile([&] { splitter_actions().execute(5, {}); }, [&] { message = answer_message_box(); });
    EXPECT_EQ(message, L"추출할 트랙이 없습니다\n지원하는 형식(MP2/MP3, Ogg, AAC, AC3)의 트랙을 체크하십시오");
    ASSERT_TRUE(kit::wait_until([&] { return IsWindowEnabled(window); }));
    EXPECT_THAT(kit::names_in(folder), testing::IsEmpty());
    close(window);
}

TEST_F(splitter_window, says_what_keeps_it_from_extracting) {
    const std::wstring sheet = kit::temp_file(L"빈\\album.cue", album_sheet);
    // The window checks path, folder and format in that order. Each row passes the checks before
    // the one it is to fail: the third has a path and a folder text, but the folder holds
    // characters that Windows does not allow in names, and the last has a format whose bracket is
    // never closed.
    struct row {
        std::wstring path, folder, format, message;
    } rows[] = {
        {L"", L"c:\\x", L"%title%", L"트랙 분리할 파일을 입력하십시오"},
        {sheet, L"", L"%title%", L"저장할 폴더 경로를 입력하십시오"},
        {sheet, L"q:\\<>", L"%title%", L"바른 폴더 경로가 아니거나 폴더를 생성할 수 없습니다"},
        {sheet, kit::temp_path(L"out"), L"", L"파일 이름 형식을 입력하십시오"},
        {sheet, kit::temp_path(L"out"), L"$left(%title%", L"파일 이름 형식이 잘못되었습니다"},
    };
    HWND window = open_with(L"");
    // A refusal leaves the window open, so one window serves all rows. Each row sets all three
    // fields, so nothing is left over from the row before.
    for (const row& row : rows) {
        SetWindowTextW(control(window, path_edit), row.path.c_str());
        SetWindowTextW(control(window, folder_combo), row.folder.c_str());
        SetWindowTextW(control(window, name_combo), row.format.c_str());
        std::wstring message;
        kit::meanwhile([&] { splitter_actions().execute(5, {}); }, [&] { message = answer_message_box(); });
        EXPECT_EQ(message, row.message);
    }
    close(window);
}

TEST_F(splitter_window, checking_or_unchecking_with_no_sheet_open_says_why) {
    HWND window = open_with(L"");
    for (int action : {2, 3}) {
        std::wstring message;
        kit::meanwhile([&] { splitter_actions().execute(action, {}); }, [&] { message = answer_message_box(); });
        EXPECT_EQ(message, L"선택할 트랙이 없습니다: 먼저 큐시트 파일을 여십시오 (파일 열기 옆의 ... 단추)");
    }
    close(window);
}

TEST_F(splitter_window, opens_once_and_its_actions_need_it_open) {
    // No window is open yet, so the actions run here (2, 3, 5 and 6) must do nothing, not even
    // show a message.
    for (int index = 0; index < 7; ++index)
        if (index != 0 && index != 1 && index != 4) // the others would wait for a dialog
            splitter_actions().execute(index, {});
    // Gives a window or box that was wrongly opened the time to appear; without the pause the
    // check could run too early and pass.
    kit::pump_for(200);
    EXPECT_TRUE(kit::visible_windows_without_tips(GetCurrentProcessId()).empty());

    const std::wstring sheet = kit::temp_file(L"한번\\album.cue", album_sheet);
    HWND window = open_with(L"");
    EXPECT_EQ(window_text(control(window, path_edit)), L"");
    // The window is already open, so this open must not load the sheet: the path stays empty.
    open_with(L"01|album.mp3|" + sheet);
    EXPECT_EQ(window_text(control(window, path_edit)), L"");
    splitter_actions().execute(6, {});
    ASSERT_TRUE(kit::wait_until([&] { return !IsWindow(window); }));
}

// The file dialog lets messages through for a moment after it has closed, and the window may go then.
TEST_F(splitter_window, a_sheet_chosen_for_a_window_that_closed_meanwhile_is_not_loaded) {
    const std::wstring sheet = kit::temp_file(L"closing\\album.cue", album_sheet);
    const HWND window = open_with(L"");
    // The window goes while its own button handler is still waiting for the file dialog to return.
    // The handler then comes back with a path for a window that no longer exists, and getting past
    // this line without a crash is part of the check.
    choose_then_close(window, sheet_button, sheet);
    EXPECT_FALSE(IsWindow(window));
}

} // namespace

// Untagged tracks take the source's name and their number under the default format, and a track whose name was
// taken in the folder is named in the closing words with the name it went under.
void names_the_tracks_that_went_under_another_name(const wchar_t* picture) {
    // This function runs outside the fixture, so it loads the libraries itself.
    kit::loaded_libraries libraries{kit::stage::initialised};
    kit::fixtures::named(L"무제\\원본.mp3", kit::fixtures::mp3(kit::noise(6)));
    const std::wstring sheet = kit::temp_file(L"무제\\원본.cue", "FILE \"원본.mp3\" WAVE\r\n"
                                                                 "  TRACK 01 AUDIO\r\n    INDEX 01 00:00:00\r\n"
                                                                 "  TRACK 02 AUDIO\r\n    INDEX 01 00:02:00\r\n"
                                                                 "  TRACK 03 AUDIO\r\n    INDEX 01 00:04:00\r\n");
    const std::wstring folder = kit::temp_path(L"나온 무제");
    // Track 2 would get this very name, so the splitter has to pick another and leave these bytes
    // alone.
    kit::write_file(folder + L"\\원본 02.mp3", "mine");
    list_info entry{.path = sheet};
    menu_named(L"Track Splitter2").execute(0, {&entry});
    const HWND window = kit::wait_for_window(L"트랙 추출");
    kit::activate(window);
    EXPECT_EQ(window_text(GetDlgItem(window, name_combo)), L"%artist%- %title%");
    SetWindowTextW(GetDlgItem(window, folder_combo), folder.c_str());
    std::wstring message;
    kit::meanwhile([&] { splitter_actions().execute(5, {}); },
                   [&] {
                       // Done by hand instead of with answer_message_box, because the screenshot
                       // has to be taken while the box is still open. 0xFFFF is the id of the text
                       // in a message box.
                       const HWND box = kit::wait_for_window(
                           [](HWND each) { return kit::title_of(each) == L"VuMo Player" && GetDlgItem(each, 0xFFFF); });
                       kit::screenshot(picture, box);
                       message = window_text(GetDlgItem(box, 0xFFFF));
                       PostMessageW(box, WM_COMMAND, IDOK, 0);
                   });
    EXPECT_EQ(
        message,
        L"트랙 3개를 추출했습니다\n\n" + folder +
            L"\n\n같은 이름의 파일이 있어 다른 이름으로 저장했습니다:\n트랙 2: 원본 02 (2).mp3 (원본 02.mp3 대신)");
    EXPECT_THAT(kit::names_in(folder),
                testing::ElementsAre(L"원본 01.mp3", L"원본 02 (2).mp3", L"원본 02.mp3", L"원본 03.mp3"));
    EXPECT_EQ(kit::read_file(folder + L"\\원본 02.mp3"), "mine");
    PostMessageW(window, WM_CLOSE, 0, 0);
    EXPECT_TRUE(kit::wait_until([&] { return !IsWindow(window); }));
}

// The same function makes two tests, the second in larger text, and each gives its screenshot a
// name of its own.
TEST_AT_TWO_TEXT_SIZES(track_splitter, names_the_tracks_that_went_under_another_name,
                       names_the_tracks_that_went_under_another_name_in_larger_text,
                       names_the_tracks_that_went_under_another_name, L"track_splitter_renamed",
                       L"track_splitter_renamed_144dpi")

TEST_F(splitter_window, a_close_keeps_the_settings_file_byte_for_byte) {
    // The stored extract_tag is 0, where the first test above finds 1 after using the window, and
    // two formats are in the history. A close that wrote defaults or put the lists in a new order
    // would change the file.
    kit::store_settings(L"vumo_track.dll", L"extract_folder=C:\\추출\nextract_file=%title%\nextract_folder0=C:\\추출\n"
                                           L"extract_folder1=C:\\옛 폴더\nextract_file0=%title%\n"
                                           L"extract_file1=%track% %title%\nextract_tag=0");
    const std::string before = kit::settings_file();

    close(open_with(L""));

    EXPECT_EQ(kit::settings_file(), before);
}
