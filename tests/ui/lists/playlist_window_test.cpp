// The playlist window's commands and dialogs.
#include "common/core/config_section.h"
#include "common/core/core.h"
#include "common/core/handles.h"
#include "common/core/text.h"
#include "common/ui/clipboard.h"
#include "common/ui/unread_paths.h"
#include "common/ui/window.h"
#include "tests/kit/files.h"
#include "tests/kit/recorder.h"
#include "tests/kit/screen_text.h"
#include "tests/kit/screenshot.h"
#include "tests/kit/server.h"
#include "tests/ui/lists/support.h"
#include "ui/playlist/resource.h"

#include <commctrl.h>

namespace {

// Runs a command that opens a modal dialog, and types into that.
void answer(command number, const wchar_t* caption, const std::string& text, const wchar_t* picture = nullptr) {
    // The command returns only once its modal dialog has closed, so the typing happens in the
    // second callable while the first is still inside run().
    kit::meanwhile([&] { main_list.run(number); },
                   [&] {
                       const HWND question = kit::wait_for_window(caption);
                       kit::activate(question);
                       kit::type_text(text);
                       // Taken after the typing and before Return, so that the picture shows the
                       // text in the dialog.
                       if (picture)
                           kit::screenshot(picture, question);
                       kit::press_key("Return");
                   });
}

std::wstring clipboard_text() {
    OpenClipboard(nullptr);
    const HANDLE block = GetClipboardData(CF_UNICODETEXT);
    // The block stays the clipboard's property, so the text is copied out before the unlock and
    // the close.
    const std::wstring text = block ? static_cast<const wchar_t*>(GlobalLock(block)) : L"";
    GlobalUnlock(block);
    CloseClipboard();
    return text;
}

// Joins the titles in queue order, so that one comparison checks both which tracks wait and in
// what order. The owners are filled by the same call and not needed here.
std::wstring queued_titles() {
    std::vector<list_info*> entries;
    std::vector<playlist*> owners;
    main_list.player().get_queue(entries, owners);
    std::wstring titles;
    for (const list_info* entry : entries)
        titles += entry->title;
    return titles;
}

TEST(playlist_window, a_missing_file_says_so_in_its_row_and_the_next_track_plays) {
    running_program program;
    // add() gives the entry the path C:\missing\a.mp3, so row 0 cannot be opened.
    main_list.add(L"a");
    main_list.list().add(tone_file(L"둘째 노래 & a title that is far too long for its row", 700, 20).c_str());
    // These become rows 2 to 9. Their length of 3659.6 seconds tells rounding from cutting:
    // rounded it is 3660 seconds, shown as 61:00, while cut it would be 60:59.
    main_list.add(L"cdefghij", 3659.6);
    kit::recorder recorder;
    kit::double_click(main_list.point_on(0));
    ASSERT_TRUE(recorder.wait_for_sound());
    // The tone is 700 Hz, not the default 440 of tone_file, so the sound heard is that of row 1.
    EXPECT_NEAR(kit::dominant_frequency(recorder.next(1)), 700, 2);
    EXPECT_EQ(main_list.cell(0), L"파일을 열수 없거나 주소가 잘못 되었습니다");
    EXPECT_EQ(main_list.cell(2, 1), L"61:00");
    // The double click was on row 0, so the selection has to have moved along to the track that
    // plays.
    EXPECT_EQ(main_list.selection(), rows({1}));
    // A window left blank or half painted would show only a few colours.
    EXPECT_GT(kit::screenshot(L"playlist_playing", main_list.window()).distinct_colours(), 20u);
}

TEST(playlist_window, cut_and_paste_move_files_and_addresses) {
    running_program program;
    for (const std::wstring& path : {tone_file(L"a"), std::wstring(L"http://127.0.0.1:1/"), tone_file(L"c")})
        main_list.list().add(path.c_str());
    main_list.select({1, 2});

    // While one window has the clipboard open, OpenClipboard fails for another window, even in the
    // same process. This window takes the part of another program.
    const unique_window other(CreateWindowW(L"Static", L"", 0, 0, 0, 0, 0, nullptr, nullptr, nullptr, nullptr));
    ASSERT_TRUE(OpenClipboard(other.get()));
    main_list.run(command::cut);
    CloseClipboard();
    // A cut that cannot store its rows must not remove them, or they would be lost.
    EXPECT_EQ(main_list.list().count(), 3) << "the clipboard was in other hands";

    // Rows 1 and 2 are still selected from before, so the same cut now takes the address and c.
    main_list.run(command::cut);
    EXPECT_EQ(main_list.all_rows(), L"a");
    main_list.run(command::paste);
    EXPECT_EQ(main_list.all_rows(), L"ahttp://127.0.0.1:1/c");
    // With row 0 selected the paste goes in front of it: the address and c, then a, then the pair
    // from the first paste. It also shows that a paste does not use up what was cut.
    main_list.select({0});
    main_list.run(command::paste);
    EXPECT_EQ(main_list.all_rows(), L"http://127.0.0.1:1/cahttp://127.0.0.1:1/c");
}

TEST(playlist_window, names_each_cue_sheet_whose_audio_file_is_missing_apart_from_one_without_tracks) {
    running_program program;
    // Each FILE line below is followed by this one track, so the first two sheets differ only in
    // whether their audio file exists.
    const std::string track = "  TRACK 01 AUDIO\r\n    TITLE \"곡\"\r\n    INDEX 01 00:00:00\r\n";
    tone_file(L"b");
    // In order: a sheet whose audio file is missing, one whose b.wav was made above, a plain audio
    // file, and a sheet with a remark but no track.
    const texts paths{kit::temp_file(L"빈 앨범.cue", "FILE \"없는 노래.wav\" WAVE\r\n" + track),
                      kit::temp_file(L"앨범.cue", "FILE \"b.wav\" WAVE\r\n" + track), tone_file(L"a"),
                      kit::temp_file(L"메모.cue", "REM 곡이 없는 시트\r\n")};
    ASSERT_TRUE(copy_files_to_clipboard(nullptr, paths));

    const std::wstring said = kit::message_shown_by([&] { main_list.run(command::paste); });
    const std::wstring missing = kit::temp_path(L"없는 노래.wav");
    // The two failures stand under separate headings with an empty line between them. The missing
    // audio file is indented beneath the sheet that names it.
    EXPECT_EQ(kit::unshortened(said, {paths[0], missing, paths[3]}),
              L"큐 시트가 가리키는 음악 파일이 없거나 열 수 없어 곡을 추가하지 못했습니다:\n" + paths[0] + L"\n    " +
                  missing + L"\n\n큐 시트에서 곡을 찾지 못했습니다:\n" + paths[3]);
    // The sheets that fail do not stop the paste: the track of the second sheet and the plain file
    // still arrive, in clipboard order.
    EXPECT_EQ(main_list.all_rows(), L"곡a");
}

// A missing file that holds two tracks is named once, the sheets are cut to the few that the other lists show, and a
// track that starts after its file ends is not blamed on a missing file.
TEST(playlist_window, names_each_missing_file_of_a_sheet_once_and_a_track_past_the_end_of_its_file_apart) {
    running_program program;
    // Index times are minutes, seconds and frames, so the second track starts at one second. Both
    // tracks belong to the same FILE line, which is why the file could be named twice.
    const std::string two_tracks =
        "  TRACK 01 AUDIO\r\n    INDEX 01 00:00:00\r\n  TRACK 02 AUDIO\r\n    INDEX 01 00:01:00\r\n";
    tone_file(L"b");
    // The second track starts at ten minutes, but b.wav has the default length of one second. The
    // file exists, so only the start can be at fault.
    texts paths{kit::temp_file(L"긴 시트.cue",
                               "FILE \"b.wav\" WAVE\r\n  TRACK 01 AUDIO\r\n    TITLE \"첫 곡\"\r\n"
                               "    INDEX 01 00:00:00\r\n  TRACK 02 AUDIO\r\n    INDEX 01 10:00:00\r\n")};
    // Sheet n names a missing file of its own, so these are six separate failures at paths[1] to
    // paths[6].
    for (int sheet = 1; sheet <= 6; ++sheet)
        paths.push_back(
            kit::temp_file(format_wide(L"없음 %d.cue", sheet),
                           to_utf8(format_wide(L"FILE \"없는 노래 %d.wav\" WAVE\r\n", sheet)) + two_tracks));
    ASSERT_TRUE(copy_files_to_clipboard(nullptr, paths));

    std::wstring missing;
    // Only the first five are expected by name. The sixth appears as the count of one more in the
    // line that follows them.
    for (int sheet = 1; sheet <= 5; ++sheet)
        missing += L"\n" + paths[sheet] + L"\n    " + kit::temp_path(format_wide(L"없는 노래 %d.wav", sheet));
    const std::wstring said = kit::message_shown_by([&] { main_list.run(command::paste); });
    // The late track has a heading of its own and is given with its number and start, since naming
    // b.wav alone would not tell which track was left out.
    EXPECT_EQ(said, L"큐 시트가 가리키는 음악 파일이 없거나 열 수 없어 곡을 추가하지 못했습니다:" + missing +
                        L"\n외 1개\n\n음악 파일이 끝난 뒤에 시작하는 곡은 추가하지 못했습니다:\n" + paths[0] +
                        L"\n    " + kit::temp_path(L"b.wav") + L" (02, 10:00:00)");
    // A track past the end costs only itself: the first track of the same sheet is added.
    EXPECT_EQ(main_list.all_rows(), L"첫 곡");
}

TEST(playlist_window, tells_in_one_message_of_a_sheet_too_large_and_of_list_entries_that_gave_no_row) {
    running_program program;
    const std::wstring track = tone_file(L"a");
    std::string sheet = "FILE \"a.wav\" WAVE\r\n  TRACK 01 AUDIO\r\n    INDEX 01 00:00:00\r\n";
    // One byte over the limit. The padding is spaces after a valid sheet whose a.wav exists, so
    // its size is the only reason to refuse it.
    sheet.resize(largest_cue_sheet_size + 1, ' ');
    // The list has two entries, the existing tone by its path and a missing file by its bare name,
    // hence one unread of two.
    const texts paths{kit::temp_file(L"큰 앨범.cue", sheet),
                      kit::temp_file(L"목록.m3u8", to_utf8(track + L"\r\n없는 곡.wav\r\n"))};
    ASSERT_TRUE(copy_files_to_clipboard(nullptr, paths));

    const std::wstring said = kit::message_shown_by([&] { main_list.run(command::paste); });
    const std::wstring missing = kit::temp_path(L"없는 곡.wav");
    EXPECT_EQ(kit::unshortened(said, {paths[0], missing}),
              L"큐 시트가 1MB보다 커서 읽지 않았습니다:\n" + paths[0] +
                  L"\n\n목록 파일의 항목 2개 가운데 1개를 읽지 못했습니다:\n" + missing);
    // This one row comes from the list file. The large sheet points to the same tone and must add
    // nothing.
    EXPECT_EQ(main_list.all_rows(), L"a");
}

// Each unread entry is named once, those of one folder beneath it, and a path of thousands of characters loses its
// middle rather than running off the screen.
// `line` is `path`'s head and tail around "…".
void expect_ends_of(const std::wstring& line, const std::wstring& path) {
    // The ellipsis is a single character, so the head is the text before cut and the tail starts
    // at cut + 1.
    const std::size_t cut = line.find(L'…');
    ASSERT_NE(cut, std::wstring::npos) << to_utf8(line);
    // Both ends must be long enough to recognise the path by. The second difference counts the
    // ellipsis too, so the shortest line that passes has six characters, the ellipsis and five
    // more.
    EXPECT_TRUE(path.starts_with(line.substr(0, cut)) && path.ends_with(line.substr(cut + 1)) && cut > 5 &&
                line.size() - cut > 5)
        << to_utf8(line);
}

TEST(playlist_window, names_each_unread_entry_once_and_briefly) {
    running_program program;
    const std::wstring track = tone_file(L"a");
    // 10,007 characters in all: three for the drive, 10,000 letters and four for the extension.
    const std::wstring long_path = L"X:\\" + std::wstring(10'000, L'a') + L".wav";
    // Five entries: the tone that exists, one missing name twice, another missing name and the
    // long path. The repeated name counts both times, which makes four unread of five, but is
    // listed once.
    const texts paths{kit::temp_file(
        L"목록.m3u8", to_utf8(track + L"\r\n없는 곡.wav\r\n없는 곡.wav\r\n또 없는 곡.wav\r\n" + long_path + L"\r\n"))};
    ASSERT_TRUE(copy_files_to_clipboard(nullptr, paths));

    const std::wstring said =
        kit::message_shown_by([&] { main_list.run(command::paste); }, IDOK, L"VuMo Player", L"unread_entries");
    const std::wstring missing = kit::temp_path(L"없는 곡.wav");
    // The second missing file lies in the same folder as the first, so it is indented beneath it
    // by its name alone.
    const std::wstring named =
        L"목록 파일의 항목 5개 가운데 4개를 읽지 못했습니다:\n" + missing + L"\n    또 없는 곡.wav\n";
    // Only the short path is passed here. The long one has to stay shortened, because the check
    // below looks for its ellipsis.
    const std::wstring whole = kit::unshortened(said, {missing});
    // This has to stop the test on failure: substr() below throws when the text is shorter than
    // the part skipped.
    ASSERT_TRUE(whole.starts_with(named)) << to_utf8(said);
    expect_ends_of(whole.substr(named.size()), long_path);
    EXPECT_EQ(main_list.all_rows(), L"a");
}

// A path too long to show whole stands on one line of the box: the box makes its text as tall as its lines, wrapped
// ones included.
void expect_shortened_unread_path_on_one_line(const wchar_t* picture) {
    running_program program;
    const std::wstring long_path = L"X:\\" + std::wstring(10'000, L'a') + L".wav";
    const texts paths{kit::temp_file(L"목록.m3u8", to_utf8(tone_file(L"a") + L"\r\n" + long_path + L"\r\n"))};
    ASSERT_TRUE(copy_files_to_clipboard(nullptr, paths));

    // Filled while the box is up and checked after it has gone. A failed ASSERT_ inside the
    // callable would leave only that callable, with the box still waiting.
    std::wstring said;
    int lines_shown = 0;
    kit::meanwhile([&] { main_list.run(command::paste); },
                   [&] {
                       // Other windows may bear the same title, so the box is also known by its
                       // text control, which has the number 0xFFFF in a message box.
                       const HWND box = kit::wait_for_window(
                           [](HWND each) { return kit::title_of(each) == L"VuMo Player" && GetDlgItem(each, 0xFFFF); });
                       const HWND text = GetDlgItem(box, 0xFFFF);
                       said = window_text(text);
                       TEXTMETRICW metrics{};
                       {
                           const window_dc dc(text);
                           // A fresh device context holds the system font, so the control's own
                           // font is selected before it is measured. Otherwise the line height
                           // would belong to other text.
                           const gdi_selection font(dc.get(),
                                                    reinterpret_cast<HFONT>(SendMessageW(text, WM_GETFONT, 0, 0)));
                           GetTextMetricsW(dc.get(), &metrics);
                       }
                       RECT area{};
                       GetClientRect(text, &area);
                       // The height is divided by that of one line, both measured, so the count
                       // holds at either text size. The heading and the path make two, and a
                       // wrapped path would make at least three.
                       lines_shown = area.bottom / metrics.tmHeight;
                       kit::screenshot(picture, GetDesktopWindow());
                       // Everything is read before this, since the box and its text are gone once
                       // it is answered.
                       PostMessageW(box, WM_COMMAND, IDOK, 0);
                   });
    const std::wstring heading = L"목록 파일의 항목 2개 가운데 1개를 읽지 못했습니다:\n";
    ASSERT_TRUE(said.starts_with(heading)) << to_utf8(said);
    expect_ends_of(said.substr(heading.size()), long_path);
    EXPECT_EQ(lines_shown, 2) << "the path wraps";
}

TEST_AT_TWO_TEXT_SIZES(playlist_window, shows_a_shortened_unread_path_on_one_line,
                       shows_a_shortened_unread_path_on_one_line_at_a_larger_text_size,
                       expect_shortened_unread_path_on_one_line, L"unread_long_path", L"unread_long_path_144dpi")

TEST(playlist_window, keys_and_menus_reach_the_commands) {
    running_program program;
    main_list.add(L"abcde");
    // Row 1 is b. The click selects it and gives the list the keys, so that Delete takes that row.
    kit::click(main_list.point_on(1));
    kit::press_key("Delete");
    EXPECT_SOON(main_list.all_rows(), L"acde");

    // The button is found by its place in the window, so a changed layout needs a new point here.
    constexpr POINT sort_button{132, 148};
    // An open menu runs a message loop of its own until an item is chosen, so the steps that
    // choose one run beside it.
    kit::meanwhile([&] {
        kit::click(kit::point_in(main_list.window(), sort_button.x, sort_button.y));
        // #32768 is the system's class for popup menus, which have no caption to wait for.
        kit::screenshot(L"playlist_sort_menu", kit::wait_for_window(L"#32768"));
        // Up in a menu just opened goes to its last item, which turns the list round: acde becomes
        // edca.
        kit::press_key("Up");
        kit::press_key("Return");
    });
    EXPECT_SOON(main_list.all_rows(), L"edca");

    kit::meanwhile([&] {
        // Row 2 of edca is c. Two steps down reach the second item that can be chosen, which
        // removes it.
        kit::click(main_list.point_on(2), kit::button::right);
        kit::screenshot(L"playlist_row_menu", kit::wait_for_window(L"#32768"));
        for (const char* key : {"Down", "Down", "Return"})
            kit::press_key(key);
    });
    EXPECT_SOON(main_list.all_rows(), L"eda");
}

TEST(playlist_window, sorts_crops_and_copies_titles) {
    // Written before the program starts, so that it starts with this setting.
    config_section(L"app").write(L"playlist_display", L"1");
    running_program program;
    main_list.add(L"dbeac");
    main_list.select({0, 1, 4});
    // Despite its name this keeps the selection and reverses the order of the selected rows among
    // their own places: d, b and c at 0, 1 and 4 become c, b and d, while e and a stay.
    main_list.run(command::reverse_selection);
    EXPECT_EQ(main_list.all_rows(), L"cbead");
    answer(command::sort_by_format, L"사용자 정의", "%title%", L"custom_sort");
    EXPECT_EQ(main_list.all_rows(), L"abcde");
    EXPECT_EQ(config_section(L"sort").read(L"recent01"), L"%title%");

    main_list.select({2, 4});
    main_list.run(command::copy_titles);
    // Row numbers count from one, so rows 2 and 4 are 3 and 5. The default length of 190 seconds
    // reads 03:10, and no line break follows the last title.
    EXPECT_EQ(clipboard_text(), L"3. c [03:10]\r\n5. e [03:10]");
    // Rows 2 and 4 are still selected. The crop keeps them, and the selection follows them to
    // their new places 0 and 1.
    main_list.run(command::crop);
    EXPECT_EQ(main_list.all_rows(), L"ce");
    EXPECT_EQ(main_list.selection(), rows({0, 1}));
}

TEST(playlist_window, takes_only_stream_addresses_and_remembers_them) {
    const config_section history(L"url");
    // The history is laid down before the start, with a gap between entries 1 and 5. Entry 5 is
    // the address typed below in capitals.
    history.write(L"recent01", L"mms://old");
    history.write(L"recent05", L"HTTP://127.0.0.1:1/A");
    running_program program;
    answer(command::add_url, L"URL 열기", "ftp://127.0.0.1:1/a");
    EXPECT_EQ(main_list.all_rows(), L"");
    // A secure address is refused with a word: the player speaks no secure protocol.
    EXPECT_EQ(kit::message_shown_by([] { answer(command::add_url, L"URL 열기", "https://127.0.0.1:1/a"); }),
              L"보안 주소(https://)는 지원하지 않습니다");
    EXPECT_EQ(main_list.all_rows(), L"");
    // The space at the end is typed on purpose: neither the row nor the history may keep it.
    answer(command::add_url, L"URL 열기", "http://127.0.0.1:1/a ", L"url_dialog");
    EXPECT_EQ(main_list.all_rows(), L"http://127.0.0.1:1/a");
    // The newest address comes first and moves the old one down by one place, so entry 3 stays
    // empty.
    EXPECT_EQ(history.read(L"recent01"), L"http://127.0.0.1:1/a");
    EXPECT_EQ(history.read(L"recent02"), L"mms://old");
    EXPECT_EQ(history.read(L"recent03"), L"");
    // The same address in other letters is gone from the list, and from the file.
    EXPECT_EQ(history.read(L"recent05"), L"");
}

TEST(playlist_window, names_the_entries_of_a_fetched_list_that_gave_no_row) {
    // The first entry is an address with a title, the second a path on this computer and the third
    // is empty. Only the first may give a row, which leaves two unread of three.
    kit::server radio([](kit::connection& client) {
        client.read_request();
        client.send(kit::http_response("[playlist]\r\nFile1=http://127.0.0.1:1/live\r\nTitle1=Live\r\n"
                                       "File2=C:\\private.mp3\r\nFile3=\r\n"));
    });
    running_program program;
    std::wstring said;
    // run() comes back only when the message box has closed too, so the address dialog and the box
    // are both answered in the second callable.
    kit::meanwhile([&] { main_list.run(command::add_url); },
                   [&] {
                       kit::activate(kit::wait_for_window(L"URL 열기"));
                       kit::type_text(to_utf8(radio.url(L"/station.pls")));
                       kit::press_key("Return");
                       const HWND box = kit::wait_for_window([](HWND window) {
                           return kit::title_of(window) == L"VuMo Player" && GetDlgItem(window, 0xFFFF);
                       });
                       wchar_t text[500] = {};
                       GetDlgItemTextW(box, 0xFFFF, text, std::size(text));
                       said = text;
                       PostMessageW(box, WM_COMMAND, IDOK, 0);
                   });
    // A server has no say over which local files are opened.
    EXPECT_EQ(said, L"목록 파일의 항목 3개 가운데 2개를 읽지 못했습니다:\nC:\\private.mp3\nFile3=");
    EXPECT_EQ(main_list.all_rows(), L"Live");
}

TEST(playlist_window, switches_between_playlists_and_finds_the_playing_track) {
    running_program program;
    // Sixteen entries take rows 0 to 15, so the tone is row 16. It lasts 60 seconds, so that it
    // still plays when the test looks for it at the end.
    main_list.add(L"abcdefghijklmnop");
    main_list.list().add(tone_file(L"q", 440, 60).c_str());
    main_list.select({16});
    main_list.run(command::play_rows);
    // A position beyond the start proves that the track is really playing before the test leaves
    // its playlist.
    ASSERT_TRUE(kit::wait_until([] { return main_list.player().get_position() > 0.2; }));
    // A selection and a scroll position unlike those of a fresh list, to be found again on the
    // return.
    main_list.select({2, 3});
    main_list.view().set_top_index(2);

    answer(command::new_playlist, L"플레이리스트 추가", "", L"playlist_name");
    EXPECT_STREQ(main_list.list().get_name(), L"기본 재생 목록 (2)");
    EXPECT_EQ(main_list.all_rows(), L"");
    answer(command::rename_playlist, L"플레이리스트 수정", "second");
    EXPECT_STREQ(main_list.list().get_name(), L"second");

    // There are two playlists, so the next one after the second is the first. It comes back with
    // its rows selected and scrolled as they were left.
    main_list.run(command::next_playlist);
    EXPECT_EQ(main_list.selection(), rows({2, 3}));
    EXPECT_EQ(main_list.view().get_top_index(), 2);
    // This moves to the second list again, so that finding the playing track has to change the
    // playlist as well as the row.
    main_list.run(command::next_playlist);
    main_list.run(command::go_to_playing);
    EXPECT_EQ(main_list.selection(), rows({16}));
    // The last of the 17 rows stands at the bottom of the page. With ten rows to a page, for
    // example, the top row would be 7.
    EXPECT_EQ(main_list.view().get_top_index(), 17 - main_list.view().get_count_per_page());
}

TEST(playlist_window, saves_the_list_in_the_format_of_the_name) {
    running_program program;
    main_list.add(L"ab");
    const std::wstring file = kit::temp_path(L"saved.m3u8");
    kit::meanwhile([&] { main_list.run(command::save_playlist); },
                   [&] {
                       // The file chooser is known by its owner and the system's dialog class, so
                       // the test does not depend on its caption.
                       kit::activate(kit::wait_for_window([](HWND window) {
                           return GetWindow(window, GW_OWNER) == main_list.window() &&
                                  kit::class_of(window) == L"#32770";
                       }));
                       kit::type_text(to_utf8(file));
                       kit::press_key("Return");
                   });
    // Both paths have to be in the file in row order, with whatever the format writes between
    // them.
    EXPECT_THAT(kit::read_file(file), testing::ContainsRegex("a.mp3\\s+.*\\s*.*b.mp3"));
}

// A file that another program holds open cannot be replaced: the save says so and why, and the file stays as it was.
TEST(playlist_window, a_save_that_cannot_replace_its_file_says_why) {
    running_program program;
    main_list.add(L"ab");
    const std::wstring file = kit::temp_file(L"held.m3u8", "old");
    std::wstring said;
    {
        // A share mode of zero makes every other attempt to open the file fail while this handle
        // lives. The handle closes with its block, before the file is read back below.
        const unique_handle held(CreateFileW(file.c_str(), GENERIC_READ, 0, nullptr, OPEN_EXISTING, 0, nullptr));
        kit::meanwhile([&] { main_list.run(command::save_playlist); },
                       [&] {
                           const HWND chooser = kit::wait_for_window([](HWND window) {
                               return GetWindow(window, GW_OWNER) == main_list.window() &&
                                      kit::class_of(window) == L"#32770";
                           });
                           kit::activate(chooser);
                           kit::type_text(to_utf8(file));
                           kit::press_key("Return");
                           // The question whether to replace the file belongs to the chooser, not
                           // to the main window, which tells the two dialogs apart. Only after a
                           // yes does the save reach the held file.
                           const HWND question = kit::wait_for_window([&](HWND window) {
                               return GetWindow(window, GW_OWNER) == chooser && kit::class_of(window) == L"#32770";
                           });
                           PostMessageW(question, WM_COMMAND, IDYES, 0);
                           const HWND box = kit::wait_for_window([](HWND window) {
                               return kit::title_of(window) == L"VuMo Player" && GetDlgItem(window, 0xFFFF);
                           });
                           said = window_text(GetDlgItem(box, 0xFFFF));
                           PostMessageW(box, WM_COMMAND, IDOK, 0);
                       });
    }
    EXPECT_EQ(said, L"재생 목록을 저장하지 못했습니다: 다른 프로그램이 쓰고 있습니다");
    EXPECT_EQ(kit::read_file(file), "old");
}

TEST(playlist_window, keeps_the_size_that_the_user_gave_it) {
    // Outside the block, because it has to outlive the first program for the comparison with the
    // second.
    RECT resized;
    {
        running_program program;
        main_list.add(L"abcdefghijklmnopqrstuvwxyz");
        const POINT grip = kit::point_in(main_list.window(), 343, 155);
        kit::drag(grip, {grip.x + 120, grip.y + 100});
        // The drag is real input and takes effect a little later, so the size is recorded only
        // once the list has grown.
        ASSERT_TRUE(kit::wait_until([] { return width_of(client_rect_of(main_list.control())) > 400; }));
        resized = screen_rect_of(main_list.control());
        kit::screenshot(L"playlist_resized", main_list.window());
    }
    running_program program;
    // Screen coordinates make the comparison cover the place of the list as well as its size.
    const RECT restored = screen_rect_of(main_list.control());
    EXPECT_TRUE(EqualRect(&restored, &resized));
    // The rows outlive the first program too: all 26 letters are back without being added again.
    EXPECT_EQ(main_list.view().get_count(), 26);
}

TEST(queue_dialog, reorders_and_shortens_the_queue) {
    running_program program;
    main_list.add(L"abcd");
    main_list.select({0, 1, 3});
    // Rows 0, 1 and 3 make the queue a, b, d.
    main_list.run(command::enqueue);
    // This window is modeless: run() returns while it is open, so the test goes on without a
    // second callable.
    main_list.run(command::edit_queue);
    const HWND queue = kit::wait_for_window(L"재생 큐");
    const HWND queue_rows = GetDlgItem(queue, IDC_ROWS);
    kit::activate(queue);

    // The click selects a, the first row. Up cannot move it any further, and down exchanges it
    // with b, which gives bad.
    kit::click(kit::point_in(queue_rows, 50, 5));
    kit::click(kit::centre_of(GetDlgItem(queue, IDC_QUEUE_UP)));
    kit::click(kit::centre_of(GetDlgItem(queue, IDC_QUEUE_DOWN)));
    EXPECT_SOON(queued_titles(), L"bad");
    kit::screenshot(L"queue_dialog", queue);
    kit::click(kit::centre_of(GetDlgItem(queue, IDC_QUEUE_DELETE)));
    EXPECT_SOON(queued_titles(), L"bd");
    // After a is deleted the selection is on d, the row that took its place, so pressing again
    // would delete the next one.
    EXPECT_EQ(ListView_GetNextItem(queue_rows, -1, LVNI_SELECTED), 1);

    // Tracks that leave their playlist leave the queue as well, and the open window has to follow.
    main_list.list().clear();
    EXPECT_SOON(ListView_GetItemCount(queue_rows), 0);
    kit::press_key("Escape");
    EXPECT_SOON(IsWindow(queue), FALSE);
    // Closing the window stores something under its name in the settings; what exactly is not
    // checked.
    EXPECT_THAT(config_section(L"app").read(L"queue_dialog"), testing::Not(testing::IsEmpty()));
}

} // namespace
