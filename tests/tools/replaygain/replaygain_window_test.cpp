/*
 * Drives the scanner's window as a user would: through its menu commands, its actions, and
 * messages to its controls. A scan is started with `SendMessageW`, which returns only when the
 * scan is over, so `kit::meanwhile` plays the user on a second thread, watching the progress
 * window and answering the final message. Work that belongs to the window's own thread is handed
 * back through `kit::posted_work`. The results are checked in the rows, the playlist entries, the
 * event log and the files' tags, which mutagen reads. `album_scan` sets up the long scan that
 * several tests interrupt.
 */
#include "common/core/config_section.h"
#include "common/core/core.h"
#include "common/core/text.h"
#include "common/ui/window.h"
#include "contracts/play_manager.h"
#include "contracts/playlist.h"
#include "contracts/stream.h"
#include "contracts/tag.h"
#include "tests/kit/actions.h"
#include "tests/kit/audio.h"
#include "tests/kit/desktop.h"
#include "tests/kit/files.h"
#include "tests/kit/fixtures.h"
#include "tests/kit/judges.h"
#include "tests/kit/libraries.h"
#include "tests/kit/posted_work.h"
#include "tests/kit/recorder.h"
#include "tests/kit/screenshot.h"
#include "tests/kit/wait.h"
#include "tests/tools/tool_commands.h"
#include "tools/replaygain/resource.h"

#include <commctrl.h>

#include <algorithm>
#include <atomic>
#include <functional>

#include <gmock/gmock.h>

namespace {

// Command 0 opens the scanner with the given entries and is disabled while the window is open;
// command 1 takes the gains out of the files without opening it.
menu_group& scanner_menu() {
    return tool_menu(L"Replaygain_Scanner");
}

// Waits for the message at the end of a scan, answers it and returns its text.
std::wstring answer_report() {
    HWND report = nullptr;
    // Runs on the helper thread while the scan's thread waits in the message box. "#32770" is the
    // class of Windows dialogs; the title tells this one from the progress window, whose title
    // names a file. If no message comes in time, the exception fails the test instead of leaving
    // it with an empty text.
    if (!kit::wait_until([&] { return (report = FindWindowW(L"#32770", L"VuMo Player")) != nullptr; }))
        throw std::runtime_error("the scan says nothing at its end");
    // 0xFFFF is the id of the text in a Windows message box. The text has to be read before the
    // box is answered, since the box and its controls go away then.
    const std::wstring text = window_text(GetDlgItem(report, 0xFFFF));
    kit::screenshot(L"replaygain_report", report);
    PostMessageW(report, WM_COMMAND, IDOK, 0);
    return text;
}

// A missing field and an empty one both come back as an empty string.
std::string ape_field(const std::wstring& file, const std::string& name) {
    for (const auto& [key, value] : kit::mutagen::ape_fields(file))
        if (key == name)
            return value;
    return {};
}

} // namespace

TEST(replaygain_scanner, offers_its_actions_in_their_order) {
    kit::loaded_libraries libraries(kit::stage::initialised);
    EXPECT_THAT(kit::actions_beside(L"정규화 검사 닫기"),
                testing::ElementsAre(L"정규화 검사 도움말", L"정규화 검사 추가", L"정규화 검사 삭제",
                                     L"정규화 검사 실행", L"정규화 검사 닫기"));
}

TEST(replaygain_scanner, scans_the_selected_rows_and_gives_the_gains_to_their_playlist) {
    kit::loaded_libraries libraries(kit::stage::started);
    play_manager* player = core::get_player(true);
    ASSERT_NE(player, nullptr);
    playlist* list = player->add_playlist(L"검사 목록", true);
    ASSERT_NE(list, nullptr);
    list->set_name(L"다른 이름"); // the window follows the playlist by its id
    const std::wstring files[] = {kit::fixtures::named(L"하나.tta", kit::fixtures::encoded(L"tta", kit::noise(60, 1))),
                                  kit::fixtures::named(L"둘.tta", kit::fixtures::encoded(L"tta", kit::noise(60, 2)))};
    for (const std::wstring& file : files)
        ASSERT_TRUE(list->add(file.c_str()));
    ASSERT_TRUE(kit::wait_until([&] { return list->count() == 2 && !list->is_busy(); }));
    // A stream has no file that could take a tag, so it has to be dropped from the selection. It
    // stands between the two files, so the rows match `files` by index only if it leaves no gap.
    list_info stream{.path = L"http://example.com/radio"};
    std::vector<list_info*> selection = {list->entry_at(0), &stream, list->entry_at(1)};
    config_section(L"vumo_dsp_replaygain.dll").write_int(L"scan_mode", 1);

    scanner_menu().execute(0, selection);
    HWND window = kit::wait_for_window(L"Replaygain (확장)");
    EXPECT_EQ(ListView_GetItemCount(GetDlgItem(window, IDC_ENTRIES)), 2);
    // One scanner window at a time: the command that opens it stays disabled until it closes.
    EXPECT_TRUE(scanner_menu().is_disabled(0));
    kit::screenshot(L"replaygain_scanner", window);

    std::wstring report;
    // This call returns only after the report is answered, so the answer has to come from the
    // second thread; in sequence the test would hang here.
    kit::meanwhile([&] { SendMessageW(window, WM_COMMAND, IDC_SCAN, 0); },
                   [&] {
                       // The scanner itself is ruled out by its handle, and the progress window is
                       // known by its field for the current file.
                       HWND progress = kit::wait_for_window(
                           [&](HWND candidate) { return candidate != window && GetDlgItem(candidate, IDC_SCAN_FILE); });
                       kit::screenshot(L"replaygain_progress", progress);
                       // The progress window must be gone before the report is looked for, so a
                       // scan that never ends is told apart from one that ends without a message.
                       if (!kit::wait_until([&] { return !IsWindow(progress); }))
                           throw std::runtime_error("the scan does not end");
                       report = answer_report();
                   });
    EXPECT_EQ(report, L"검사를 마쳤습니다\n\n파일 2개 가운데 2개에 Replaygain 태그를 썼습니다");
    kit::screenshot(L"replaygain_scanned", window);
    const HWND rows = GetDlgItem(window, IDC_ENTRIES);
    for (int row = 0; row < 2; ++row)
        for (const auto& [column, field] : {std::pair{5, "replaygain_track_gain"},
                                            {6, "replaygain_track_peak"},
                                            {7, "replaygain_album_gain"},
                                            {8, "replaygain_album_peak"}}) {
            wchar_t shown[64] = L"";
            ListView_GetItemText(rows, row, column, shown, 64);
            // The row has to show the very text that was written to the file, so number formatting
            // is compared as well as value.
            EXPECT_EQ(to_utf8(shown), ape_field(files[row], field)) << row << " " << field;
        }
    EXPECT_THAT(kit::read_file(kit::program_path(L"events.txt")),
                testing::EndsWith("\nReplaygain 검사가 자동 완료될 때\n"));
    for (int index = 0; index < 2; ++index) {
        const list_info& entry = *list->entry_at(index);
        // The files hold loud noise, so a real measurement gives a clearly negative gain; an entry
        // that was never updated would still hold 0.
        EXPECT_LT(entry.track_gain, -1) << index;
        EXPECT_NE(entry.album_gain, 0) << index;
        EXPECT_GT(entry.album_peak, 0.3) << index;
    }

    PostMessageW(window, WM_CLOSE, 0, 0);
    ASSERT_TRUE(kit::wait_until([&] { return !IsWindow(window); }));
    // Closing the window must leave the chosen mode stored as it was set before the scan.
    EXPECT_EQ(config_section(L"vumo_dsp_replaygain.dll").read(L"scan_mode"), L"1");

    std::vector<list_info*> first = {list->entry_at(0)};
    scanner_menu().execute(1, first);
    // In an entry 0 stands for no gain, so the playlist has to follow the removal at once.
    EXPECT_EQ(list->entry_at(0)->track_gain, 0);
    bool has_gain = false;
    for (const auto& [key, value] : kit::mutagen::ape_fields(files[0]))
        has_gain = has_gain || (key.starts_with("replaygain_") && !value.empty());
    EXPECT_FALSE(has_gain);
}

namespace {

// Several minutes of sound to scan as one album, so that a scan is still running when the test acts on it.
struct album_scan {
    album_scan() {
        // Six files of a minute each, with a seed of their own, so no two share their sound or
        // their checksum.
        for (int index = 0; index < 6; ++index)
            files.push_back(kit::fixtures::named(L"앨범\\" + std::to_wstring(index) + L".tta",
                                                 kit::fixtures::encoded(L"tta", kit::noise(60, index + 1))));
        for (const std::wstring& file : files) {
            core::add_file(file.c_str(), entries);
            audio.push_back(kit::ffmpeg::audio_checksum(file));
        }
        std::vector<list_info*> selection;
        // The pointers are taken in a second loop, after `entries` has its final size: a vector
        // that grows may move its elements and leave earlier pointers dangling.
        for (list_info& entry : entries)
            selection.push_back(&entry);
        // Stored before the window opens, so that it opens in album mode.
        config_section(L"vumo_dsp_replaygain.dll").write_int(L"scan_mode", 1);
        scanner_menu().execute(0, selection);
        window = kit::wait_for_window(L"Replaygain (확장)");
    }

    // Starts the scan and, once its first file is being measured, runs `user` on another thread.
    void scan_while(const std::function<void(HWND progress)>& user) {
        kit::meanwhile(
            [&] {
                SendMessageW(window, WM_COMMAND, IDC_SCAN, 0);
                // Set only once the scan command has come back, with the report answered or the
                // window closed. A `user` that answers messages can wait for this flag to know
                // that no more will come.
                scan_returned = true;
            },
            [&] {
                user(kit::wait_for_window([](HWND candidate) {
                    // The title names a file only when one is in hand; acting sooner could hit the
                    // scan before it has begun.
                    return GetDlgItem(candidate, IDC_SCAN_CANCEL) && kit::title_of(candidate).ends_with(L".tta");
                }));
            });
    }

    // Counts files, not fields: the `break` ends the search of a file at its first album gain. The
    // key alone counts, even with an empty value. Files that a test has deleted must be taken out
    // of `files` first.
    int tagged_files() const {
        int tagged = 0;
        for (const std::wstring& file : files)
            for (const auto& [key, value] : kit::mutagen::ape_fields(file))
                if (key == "replaygain_album_gain") {
                    ++tagged;
                    break;
                }
        return tagged;
    }

    // Declared first, so the libraries are loaded before the other members exist and before the
    // constructor's body uses them, and are unloaded after the others are destroyed.
    kit::loaded_libraries libraries{kit::stage::started};
    std::vector<std::wstring> files;
    std::vector<std::string> audio;
    std::vector<list_info> entries;
    HWND window = nullptr;
    // Written by the thread that runs the scan and read by the one that plays the user, hence
    // atomic.
    std::atomic<bool> scan_returned = false;
    kit::posted_work ui;
};

// The search goes on one character after the last match, so it moves forward and ends at `npos`. A
// scan that was broken off must leave no line here.
int scan_events() {
    const std::string log = kit::read_file(kit::program_path(L"events.txt"));
    int count = 0;
    for (std::size_t at = log.find("Replaygain 검사"); at != std::string::npos;
         at = log.find("Replaygain 검사", at + 1))
        ++count;
    return count;
}

} // namespace

// The player's quit, which takes the window with its owner, is tested with the real program (replaygain_quit_test.cpp).
TEST(replaygain_scanner, a_window_closed_while_it_scans_goes_at_once_and_leaves_the_album_untagged) {
    album_scan album;
    album.scan_while([&](HWND progress) {
        // This lambda runs on the second thread, so the action is passed to the window's thread
        // through `ui`.
        album.ui.run([] { run_action(L"정규화 검사 닫기"); });
        // Waits for both windows while the scan command may still be on its way back. Handles are
        // compared with `IsWindow`, since neither window can be asked anything once it is gone.
        EXPECT_TRUE(kit::wait_until([&] { return !IsWindow(album.window) && !IsWindow(progress); }));
    });
    // Album tags depend on all the files, so a scan that is broken off must not have tagged the
    // files it had already measured.
    EXPECT_EQ(album.tagged_files(), 0);
    EXPECT_EQ(scan_events(), 0);
    for (std::size_t index = 0; index < album.files.size(); ++index)
        EXPECT_EQ(kit::ffmpeg::audio_checksum(album.files[index]), album.audio[index]) << index;
    EXPECT_FALSE(scanner_menu().is_disabled(0));
}

// Actions come by keys that other windows take, or by hotkeys, while the scanner is disabled by its progress window.
TEST(replaygain_scanner, takes_no_second_scan_and_keeps_its_rows_while_it_scans) {
    album_scan album;
    const HWND rows = GetDlgItem(album.window, IDC_ENTRIES);
    // The index -1 selects all the rows. Without a selection the delete action would have nothing
    // to remove, and the count of six at the end would prove nothing.
    ListView_SetItemState(rows, -1, LVIS_SELECTED, LVIS_SELECTED);
    album.scan_while([&](HWND progress) {
        // Both actions are sent while the first scan is in progress: an accepted second scan would
        // add an event, and an accepted deletion would take rows away.
        album.ui.run([] {
            run_action(L"정규화 검사 실행");
            run_action(L"정규화 검사 삭제");
        });
        EXPECT_TRUE(kit::wait_until([&] { return !IsWindow(progress); }));
        // The report has to count all six files, so the refused deletion must not have touched the
        // scan's own list either.
        EXPECT_EQ(answer_report(), L"검사를 마쳤습니다\n\n파일 6개 가운데 6개에 Replaygain 태그를 썼습니다");
    });
    EXPECT_EQ(scan_events(), 1);
    EXPECT_EQ(ListView_GetItemCount(rows), 6);
    EXPECT_EQ(album.tagged_files(), 6);
    PostMessageW(album.window, WM_CLOSE, 0, 0);
    EXPECT_TRUE(kit::wait_until([&] { return !IsWindow(album.window); }));
}

// The file in hand may go before or after it is opened for decoding: it is either measured or reported, and never
// written again.
TEST(replaygain_scanner, a_file_removed_while_it_scans_stays_removed_and_the_others_are_tagged) {
    album_scan album;
    // File 0 is the one in hand when the lambda starts; file 3 is still waiting for its turn. The
    // two meet the scan at different stages.
    const std::wstring measured = album.files[0], waiting = album.files[3];
    album.scan_while([&](HWND) {
        EXPECT_TRUE(DeleteFileW(measured.c_str()) && DeleteFileW(waiting.c_str()));
        // The wording of the report depends on how far file 0 had got, so the text is not checked.
        // The loop answers whatever message is up and stops when the scan command has returned.
        EXPECT_TRUE(kit::wait_until([&] {
            if (const HWND report = FindWindowW(L"#32770", L"VuMo Player"))
                PostMessageW(report, WM_COMMAND, IDOK, 0);
            return album.scan_returned.load();
        }));
    });
    // Writing a tag to a path that is gone could create the file anew, which this rules out for
    // both.
    EXPECT_FALSE(kit::exists(measured));
    EXPECT_FALSE(kit::exists(waiting));
    // `tagged_files` opens what is left in the list, so the deleted files go first; four of six
    // remain to be counted.
    std::erase(album.files, measured);
    std::erase(album.files, waiting);
    EXPECT_EQ(album.tagged_files(), 4);
    PostMessageW(album.window, WM_CLOSE, 0, 0);
    EXPECT_TRUE(kit::wait_until([&] { return !IsWindow(album.window); }));
}

namespace {

// Makes a second of noise whose tag already holds a gain, written through the program's own tag
// component. The tag is made on an open stream, so a stream that can't be opened ends in the same
// exception as a missing tag. The fields reach the file with `update`; the peak is set too, so
// that a removal has two values to clear.
std::wstring file_with_gain(const std::wstring& name, int seed) {
    const std::wstring file = kit::fixtures::named(name, kit::fixtures::encoded(L"tta", kit::noise(1, seed)));
    list_info record{.path = file};
    component_ptr<stream> source = core::create_stream(file.c_str(), false);
    component_ptr<tag> fields = source ? core::create_tag(source.get(), &record) : nullptr;
    if (!fields)
        throw std::runtime_error("no tag for the fixture");
    fields->set_field(L"replaygain_track_gain", L"-3.50 dB");
    fields->set_field(L"replaygain_track_peak", L"0.500000");
    fields->update();
    return file;
}

// A key that is left with an empty value doesn't count, as a removal may clear values and keep the
// names.
bool has_gain_tag(const std::wstring& file) {
    for (const auto& [key, value] : kit::mutagen::ape_fields(file))
        if (key.starts_with("replaygain_") && !value.empty())
            return true;
    return false;
}

} // namespace

// The removal lets messages through after each file, and the user may delete rows meanwhile and add others, which
// then take the memory of the deleted ones.
TEST(replaygain_scanner, tag_removal_empties_every_chosen_file_and_leaves_rows_added_meanwhile_alone) {
    kit::loaded_libraries libraries(kit::stage::started);
    playlist* list = core::get_player(true)->add_playlist(L"지울 목록", true);
    ASSERT_NE(list, nullptr);
    std::vector<std::wstring> chosen, later;
    for (int index = 0; index < 4; ++index)
        chosen.push_back(file_with_gain(L"고른 " + std::to_wstring(index) + L".tta", index + 1));
    for (int index = 0; index < 3; ++index)
        later.push_back(file_with_gain(L"나중 " + std::to_wstring(index) + L".tta", index + 11));
    for (const std::wstring& file : chosen)
        ASSERT_TRUE(list->add(file.c_str()));
    ASSERT_TRUE(kit::wait_until([&] { return list->count() == 4 && !list->is_busy(); }));
    // Shows that the gain was read from the tag when the file was added; otherwise the zero
    // checked after the removal would prove nothing.
    ASSERT_NE(list->entry_at(3)->track_gain, 0);
    // These pointers belong to the playlist's rows. The work posted below deletes rows 1 to 3
    // while the removal is going, so from then on their pointers must not be followed.
    const std::vector<list_info*> selection = list->get_entries();
    const std::wstring kept_id = selection[0]->entry_id;

    kit::posted_work user;
    // Posted before the command is started, so it runs inside `execute`, when the removal first
    // lets messages through. It goes from the last row down to row 1: deleting from the front
    // would shift the rows still to be deleted.
    user.post([&] {
        for (int row = list->count() - 1; row >= 1; --row)
            list->remove(list->entry_at(row)->entry_id.c_str());
        for (const std::wstring& file : later)
            list->add(file.c_str());
    });
    scanner_menu().execute(1, selection);

    // One row is kept and three are added, so the count is four again, as before. It takes the ids
    // and paths below to show that these are different rows.
    ASSERT_EQ(list->count(), 4);
    EXPECT_EQ(list->entry_at(0)->entry_id, kept_id);
    EXPECT_EQ(list->entry_at(0)->track_gain, 0);
    EXPECT_EQ(list->entry_at(0)->track_peak, 0);
    for (int row = 1; row < 4; ++row) {
        EXPECT_EQ(list->entry_at(row)->path, later[std::size_t(row - 1)]) << row;
        // The added rows still hold the -3.50 of their tags. A removal that wrote through an old
        // pointer could have set one of them to 0.
        EXPECT_DOUBLE_EQ(list->entry_at(row)->track_gain, -3.5) << row;
    }
    // The files of the deleted rows are cleared as well: the user chose them before the rows went,
    // and the removal has to remember them by something other than the rows.
    for (const std::wstring& file : chosen)
        EXPECT_FALSE(has_gain_tag(file)) << to_utf8(file);
    for (const std::wstring& file : later)
        EXPECT_TRUE(has_gain_tag(file)) << to_utf8(file);
}

// The playlist's own reading closes the window (test_closing_playlist), as the user may while a long one is added.
TEST(replaygain_scanner, a_window_closed_while_a_playlist_is_added_takes_none_of_its_files) {
    kit::loaded_libraries libraries(kit::stage::started);
    // The first line of the playlist is the title of the window to close, and the three paths
    // follow it, so the window goes before the files are delivered.
    std::string lines = "Replaygain (확장)\n";
    for (int index = 0; index < 3; ++index)
        lines += to_utf8(kit::fixtures::named(format_wide(L"목록 %d.tta", index),
                                              kit::fixtures::encoded(L"tta", kit::noise(1, index + 1)))) +
                 "\n";
    const std::wstring playlist_file = kit::temp_file(L"added.closing", lines);
    std::vector<list_info*> nothing;
    scanner_menu().execute(0, nothing);
    const HWND window = kit::wait_for_window(L"Replaygain (확장)");
    // The add command opens a file dialog and returns when the adding is over, so the second
    // thread has to fill in the dialog. By then the scanner that received the command no longer
    // exists.
    kit::meanwhile([&] { SendMessageW(window, WM_COMMAND, IDC_SCAN_ADD, 0); },
                   [&] { add_through_the_file_dialog(window, add_item::playlists, playlist_file); });
    EXPECT_FALSE(IsWindow(window));
    EXPECT_FALSE(scanner_menu().is_disabled(0));
}

TEST(replaygain_scanner, gives_a_new_file_its_choices_in_order_and_keeps_a_stored_file_byte_for_byte) {
    kit::loaded_libraries libraries(kit::stage::started);
    // Opening and closing is all it does, so a change in the settings file comes from the window
    // alone. A failed `ASSERT_TRUE` leaves the lambda, not the test.
    const auto open_and_close = [] {
        scanner_menu().execute(0, {});
        HWND window = kit::wait_for_window(L"Replaygain (확장)");
        PostMessageW(window, WM_CLOSE, 0, 0);
        ASSERT_TRUE(kit::wait_until([&] { return !IsWindow(window); }));
    };
    open_and_close();
    // With nothing stored, one visit writes the choices with their defaults, in this order.
    EXPECT_EQ(kit::settings_keys("vumo_dsp_replaygain.dll"),
              (std::vector<std::string>{"scan_mode", "scan_skip", "album_pattern"}));
    EXPECT_EQ(config_section(L"vumo_dsp_replaygain.dll").read(L"album_pattern"), L"%artist%, %album%");

    // The three values differ from what a first visit writes, at least in the pattern, so a window
    // that put its defaults back would change the file. The whole file is compared, which covers
    // order and spacing too.
    kit::store_settings(L"vumo_dsp_replaygain.dll", L"scan_mode=2\nscan_skip=1\nalbum_pattern=%album% 모음");
    const std::string before = kit::settings_file();
    open_and_close();
    EXPECT_EQ(kit::settings_file(), before);
}

// A file whose tag can only be read is left out before it is measured, and is named with the reason, also in its row.
TEST(replaygain_scanner, names_each_file_that_it_leaves_alone_and_why) {
    kit::loaded_libraries libraries(kit::stage::started);
    playlist* list = core::get_player(true)->add_playlist(L"검사 목록", true);
    ASSERT_NE(list, nullptr);
    const std::wstring files[] = {kit::fixtures::named(L"하나.tta", kit::fixtures::encoded(L"tta", kit::noise(20, 1))),
                                  kit::fixtures::named(L"둘.flac", kit::fixtures::encoded(L"flac", kit::noise(20, 2)))};
    for (const std::wstring& file : files)
        ASSERT_TRUE(list->add(file.c_str()));
    ASSERT_TRUE(kit::wait_until([&] { return list->count() == 2 && !list->is_busy(); }));
    // Taken before the scan, so the comparison at the end covers the whole file and not just its
    // sound.
    const std::string flac_before = kit::read_file(files[1]);
    std::vector<list_info*> selection = {list->entry_at(0), list->entry_at(1)};

    scanner_menu().execute(0, selection);
    HWND window = kit::wait_for_window(L"Replaygain (확장)");
    std::wstring report;
    kit::meanwhile([&] { SendMessageW(window, WM_COMMAND, IDC_SCAN, 0); }, [&] { report = answer_report(); });
    // One of two files is written, and the other is listed with its reason in brackets. This
    // wording differs from that of a scan that leaves out no file.
    EXPECT_EQ(report,
              L"파일 2개 중 1개의 Replaygain 태그를 기록했습니다\n\n건너뛴 파일 1개:\n\n둘.flac (읽기 전용 형식)");
    kit::screenshot(L"replaygain_skipped", window);
    // For a skipped file the gain and peak columns of its row carry the state and the reason in
    // place of numbers.
    for (const auto& [column, text] : {std::pair{5, L"건너뜀"}, {6, L"읽기 전용 형식"}}) {
        wchar_t shown[64] = L"";
        ListView_GetItemText(GetDlgItem(window, IDC_ENTRIES), 1, column, shown, 64);
        EXPECT_STREQ(shown, text);
    }
    EXPECT_TRUE(kit::read_file(files[1]) == flac_before);
    PostMessageW(window, WM_CLOSE, 0, 0);
    EXPECT_TRUE(kit::wait_until([&] { return !IsWindow(window); }));
}

// The scan writes its tag into the file that is sounding: the player goes on reading it, neither from its start again
// nor after a gap, and the row takes the gain.
TEST(replaygain_scanner, a_scan_of_the_playing_file_goes_on_playing_it) {
    // Each pitch stands for a place in the file: after 0.2 s of silence, 300 Hz sounds until 1.7
    // s, 500 Hz until 3.2 s, and so on to 9.2 s. A restart would bring back a lower pitch, and a
    // skip would leave one out.
    const std::vector<double> steps = {300, 500, 700, 900, 1100, 1300};
    kit::sound climbing = kit::silence(0.2);
    for (double hertz : steps)
        climbing = climbing + kit::tone(hertz, 1.5);
    // Names the pitch that is strongest in a piece of recorded sound, and so the place that the
    // player has reached.
    const auto loudest = [&](const kit::sound& heard) {
        return *std::ranges::max_element(steps, {}, [&](double hertz) { return kit::amplitude_at(heard, hertz); });
    };
    kit::loaded_libraries libraries(kit::stage::started);
    play_manager& player = *core::get_player(true);
    playlist& list = *player.get_active_playlist();
    list.clear();
    const std::wstring file = kit::fixtures::named(L"재생.tta", kit::fixtures::encoded(L"tta", climbing));
    ASSERT_TRUE(list.add(file.c_str()));
    ASSERT_TRUE(kit::wait_until([&] { return list.count() == 1 && !list.is_busy(); }));
    // Starts before the player does, so that the recording holds the beginning of the file too.
    kit::recorder speakers;
    player.play(*list.entry_at(0));
    // Hearing 500 Hz means that the player is between 1.7 s and 3.2 s: well under way, with at
    // least six seconds left for the scan to fall into.
    ASSERT_TRUE(kit::wait_until([&] { return loudest(speakers.next(0.2)) == 500; }));

    scanner_menu().execute(0, {list.entry_at(0)});
    HWND window = kit::wait_for_window(L"Replaygain (확장)");
    std::wstring report;
    kit::meanwhile([&] { SendMessageW(window, WM_COMMAND, IDC_SCAN, 0); }, [&] { report = answer_report(); });
    EXPECT_EQ(report, L"검사를 마쳤습니다\n\n파일 1개 가운데 1개에 Replaygain 태그를 썼습니다");

    // The limit of 20 seconds is about twice the length of the file, so a player that has started
    // over or hangs is not waited for without end.
    ASSERT_TRUE(kit::wait_until([&] { return !player.is_playing(); }, 20'000));
    const kit::sound heard = speakers.stop();
    // Gaps that the machine itself caused are taken out first, so those that remain count against
    // the player. An empty text means that the tones rose in order without a flaw.
    EXPECT_EQ(kit::flaws_in_rising_tones(speakers.less_the_machines_gaps(heard), steps), "");
    EXPECT_FALSE(ape_field(file, "replaygain_track_gain").empty());
    // The entry is looked up again after the scan: the row that was played has to show the new
    // gain, not just the file.
    EXPECT_NE(list.entry_at(0)->track_gain, 0);
    SendMessageW(window, WM_CLOSE, 0, 0);
}
