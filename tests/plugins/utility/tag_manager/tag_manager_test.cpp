/*
 * Drives the tag manager's window in the running program and checks what its runs leave behind. A
 * test opens the window on the playlist, picks a mode, fills the boxes and runs; the closing
 * words, the files' tags as mutagen reads them, the playlist and the library are then compared
 * with what was expected. The fixture makes five tagged files and a library that knows them before
 * the program's libraries start. The counter runs_done, shared by the tests, tells how many runs
 * announced their end.
 */
#include "common/core/config_section.h"
#include "common/core/core.h"
#include "common/core/text.h"
#include "common/ui/window.h"
#include "contracts/library.h"
#include "contracts/menu_group.h"
#include "contracts/module.h"
#include "contracts/play_manager.h"
#include "contracts/playlist.h"
#include "plugins/utility/vumo_manager_tag/resource.h"
#include "tests/kit/actions.h"
#include "tests/kit/audio.h"
#include "tests/kit/desktop.h"
#include "tests/kit/files.h"
#include "tests/kit/fixtures.h"
#include "tests/kit/judges.h"
#include "tests/kit/libraries.h"
#include "tests/kit/recorder.h"
#include "tests/kit/screenshot.h"
#include "tests/kit/server.h"
#include "tests/kit/tools.h"
#include "tests/kit/wait.h"
#include "tests/plugins/utility/tag_manager/tag_manager_watch.h"

#include <gmock/gmock.h>

#include <algorithm>
#include <atomic>
#include <utility>

namespace {

constexpr int artist_box = IDC_ARTIST, track_box = IDC_TRACK, source_box = IDC_SOURCE_FORMAT, pattern_box = IDC_PATTERN,
              rename_box = IDC_RENAME_FORMAT, run_button = IDC_RUN, preview_button = IDC_PREVIEW,
              mode_fields = IDC_MODE_FIELDS, mode_pattern = IDC_MODE_PATTERN, mode_removal = IDC_MODE_REMOVAL,
              mode_rename = IDC_MODE_RENAME, file_list = IDC_FILES;

using tag_manager_watch::runs_done;

// The ID3 frames as mutagen reads them.
std::map<std::string, std::string> tags_of(const std::wstring& file) {
    // A file without an ID3 header gives an empty map instead of an error, which the removal tests
    // rely on. Each line is cut at its first equals sign, so a value may hold more of them; of
    // several frames with one ID the last is kept.
    const std::string lines =
        kit::python("from mutagen.id3 import ID3, ID3NoHeaderError\ntry: frames = ID3(sys.argv[1]).values()\n"
                    "except ID3NoHeaderError: frames = []\nfor f in frames:\n"
                    "    print(f.FrameID + '=' + str(f))",
                    {file});
    std::map<std::string, std::string> found;
    for (std::string_view line : split(std::string_view(lines), '\n'))
        if (const std::size_t equals = line.find('='); equals != std::string_view::npos)
            found[std::string(line.substr(0, equals))] = line.substr(equals + 1);
    return found;
}

// Sets up the same start for each test: five files with the old artist, title and album, in the
// playlist and in the library in the same order. The helpers work the window through messages, and
// run_answering also deals with the boxes that a run shows.
class tag_manager_window : public testing::Test {
protected:
    tag_manager_window() {
        const std::string audio = kit::read_file(kit::fixtures::mp3());
        for (int index = 0; index < 5; ++index) {
            const std::wstring file = kit::temp_path(format_wide(L"음악\\%d - 곡 %d.mp3", index, index));
            kit::write_file(file, audio);
            // The tag version alternates, so files 0, 2 and 4 carry ID3v2.3 and files 1 and 3
            // ID3v2.4, and a test over all five covers both.
            kit::python(
                "from mutagen.id3 import ID3, TPE1, TIT2, TALB\nt = ID3()\nt.add(TPE1(3, '옛 가수'))\n"
                "t.add(TIT2(3, '옛 곡'))\nt.add(TALB(3, '앨범'))\nt.save(sys.argv[1], v2_version=int(sys.argv[2]))",
                {file, std::to_string(3 + index % 2)});
            files.push_back(file);
        }
        std::string entries;
        for (const std::wstring& file : files)
            entries += "<path artist='옛 가수' title='옛 곡' album='앨범'>" + to_utf8(file) + "</path>";
        // The library must find this file when it starts, so it is written before the libraries
        // are loaded. Its values repeat the files' tags.
        kit::write_file(kit::program_path(L"library\\library.xml"),
                        "<?xml version='1.0' encoding='UTF-8'?><library><folder><path>" +
                            to_utf8(kit::temp_path(L"음악")) + "</path></folder><file>" + entries +
                            "</file></library>");
        // The member is optional so that loading can wait until here; a plain member would be
        // built before the body of the constructor had written anything.
        libraries.emplace(kit::stage::started);
        // The playlist may already hold entries at the start. Cleared and filled in order, its
        // entry at an index belongs to the file at the same index.
        list().clear();
        for (const std::wstring& file : files)
            list().add(file.c_str());
        // The counter outlives the fixture, so each test sets it back.
        runs_done = 0;
    }

    static playlist& list() { return *core::get_player(true)->get_active_playlist(); }

    // Gives the file's ID3 frame a new text, and the playlist the files anew, so that it reads what they now hold.
    void set_frame(const std::wstring& file, const char* frame, const std::wstring& text) {
        // The frame's class is looked up by its ID, such as TPE1, and adding it replaces a frame
        // with that ID. The file must already have a tag, as ID3() fails without one, and saving
        // without a version writes ID3v2.4 whatever the file had before.
        kit::python("import mutagen.id3\nt = mutagen.id3.ID3(sys.argv[1])\n"
                    "t.add(getattr(mutagen.id3, sys.argv[2])(3, sys.argv[3]))\nt.save(sys.argv[1])",
                    {file, frame, text});
        list().clear();
        for (const std::wstring& each : files)
            list().add(each.c_str());
    }

    HWND open() {
        std::vector<list_info*> selection;
        for (int index = 0; index < list().count(); ++index)
            selection.push_back(list().entry_at(index));
        // The selection is the whole playlist, given as pointers to its entries. Whatever a test
        // wants to change in the playlist must therefore be done before the window is opened.
        tag_manager_watch::menu().execute(0, selection);
        HWND window = kit::wait_for_window(L"태그 관리");
        kit::activate(window);
        return window;
    }

    static void choose_mode(HWND window, int mode) {
        // Setting a check by message neither clears the other radio buttons nor tells the window,
        // so all four are set by hand and the click is then reported with WM_COMMAND.
        for (int radio : {mode_fields, mode_pattern, mode_removal, mode_rename})
            SendMessageW(GetDlgItem(window, radio), BM_SETCHECK, radio == mode ? BST_CHECKED : BST_UNCHECKED, 0);
        SendMessageW(window, WM_COMMAND, MAKEWPARAM(mode, BN_CLICKED), 0);
    }

    static void type(HWND window, int box, const std::wstring& text) {
        // Replaces all of the box's text at once, so the result does not depend on what the window
        // had put there.
        SetWindowTextW(GetDlgItem(window, box), text.c_str());
    }

    // Runs, answers a removal's question with `answer`, and returns the texts of the boxes that the run showed:
    // the question, if any, and the closing words.
    std::vector<std::wstring> run_answering(HWND window, int answer) {
        std::vector<std::wstring> shown;
        const int before = runs_done;
        bool declined = false;
        // SendMessageW does not return before the run has ended and its boxes are closed, so the
        // boxes have to be answered by the second function in the meantime.
        kit::meanwhile([&] { SendMessageW(window, WM_COMMAND, MAKEWPARAM(run_button, BN_CLICKED), 0); },
                       [&] {
                           for (bool asked = false;;) {
                               // Tells a message box from the program's other windows by its title
                               // together with control 0xFFFF, which holds the box's text.
                               const HWND box = kit::wait_for_window([](HWND each) {
                                   return kit::title_of(each) == L"VuMo Player" && GetDlgItem(each, 0xFFFF);
                               });
                               shown.push_back(window_text(GetDlgItem(box, 0xFFFF)));
                               // Only one question is expected. With yes to a removal, the first
                               // box sets asked and the loop goes round; the second box, with the
                               // closing words, clears it again, gets OK and ends the loop. With
                               // no, declined is set and the loop ends after one box. In the other
                               // modes the first box already holds the closing words.
                               asked = !asked && shown.back().ends_with(L"계속하겠습니까?");
                               PostMessageW(box, WM_COMMAND, asked ? answer : IDOK, 0);
                               // The answer is only posted, so the box has to be gone before the
                               // next search, which would otherwise find the same one again.
                               ASSERT_TRUE(kit::wait_until([&] { return !IsWindow(box); }));
                               declined = asked && answer != IDYES;
                               if (!asked || declined)
                                   return;
                           }
                       });
        EXPECT_EQ(runs_done, before + (declined ? 0 : 1)) << "a run that was not declined announces its end";
        return shown;
    }

    // The closing words of a run.
    std::wstring run(HWND window) { return run_answering(window, IDYES).back(); }

    // Opens the preview of what a run would do, keeps a picture of it and closes it.
    static void look_at_preview(HWND window, const wchar_t* title, const wchar_t* picture) {
        // The preview is looked for, pictured and closed by the second function while the click is
        // still being dealt with.
        kit::meanwhile([&] { kit::click(kit::centre_of(GetDlgItem(window, preview_button))); },
                       [&] {
                           HWND preview = kit::wait_for_window(title);
                           kit::screenshot(picture, preview);
                           PostMessageW(preview, WM_CLOSE, 0, 0);
                       });
    }

    static std::vector<list_info> library_entries() {
        std::vector<list_info> entries;
        core::get_library()->get_entries(entries);
        return entries;
    }

    // The paths as they were first made. A rename does not change them, so after one the current
    // path has to be taken from the playlist's entry.
    std::vector<std::wstring> files;
    std::optional<kit::loaded_libraries> libraries;
};

TEST_F(tag_manager_window, edits_numbers_extracts_and_renames_with_the_playlist_and_library_following) {
    HWND window = open();
    choose_mode(window, mode_fields);
    type(window, artist_box, L"종달새");
    type(window, track_box, L"%autotrack%");
    look_at_preview(window, L"미리 보기", L"tag_manager_tag_preview");
    run(window);
    for (int index = 0; index < 5; ++index) {
        const auto tags = tags_of(files[index]);
        EXPECT_EQ(tags.at("TPE1"), "종달새") << "in version " << 3 + index % 2;
        EXPECT_EQ(tags.at("TRCK"), std::to_string(index + 1));
        EXPECT_EQ(tags.at("TALB"), to_utf8(L"앨범")) << "fields that did not change stay";
        EXPECT_EQ(list().entry_at(index)->artist, L"종달새");
    }
    // The library must show the new artist as well, without having gained or lost an entry.
    ASSERT_EQ(library_entries().size(), 5u);
    for (const list_info& entry : library_entries())
        EXPECT_EQ(entry.artist, L"종달새");

    choose_mode(window, mode_pattern);
    // The source gives the name without its extension, as in "3 - 곡 3". The pattern drops the "3"
    // as a comment and takes "곡 3" for the title, so the artist from the run before has to
    // survive.
    type(window, source_box, L"$fname(%file%)");
    type(window, pattern_box, L"%comment% - %title%");
    kit::screenshot(L"tag_manager", window);
    run(window);
    EXPECT_EQ(tags_of(files[3]).at("TIT2"), to_utf8(L"곡 3"));
    EXPECT_EQ(tags_of(files[3]).at("TPE1"), "종달새");

    choose_mode(window, mode_rename);
    type(window, rename_box, L"%track%. %title%");
    // This preview's title is written without the space that the preview of the tags has, and the
    // window is found by it.
    look_at_preview(window, L"미리보기", L"tag_manager_rename_preview");
    run(window);
    // File 3 got track 4 in the first run and the title "곡 3" in the second, so its new name shows
    // that each run sees what the earlier ones wrote.
    const std::wstring renamed = kit::temp_path(L"음악\\4. 곡 3.mp3");
    EXPECT_TRUE(kit::exists(renamed));
    EXPECT_FALSE(kit::exists(files[3]));
    EXPECT_EQ(list().entry_at(3)->path, renamed);
    EXPECT_THAT(library_entries(), testing::Contains(testing::Field(&list_info::path, renamed)));
    wchar_t shown[256] = {};
    // The window's own list has to follow too, since the next run starts from its rows.
    SendMessageW(GetDlgItem(window, file_list), LB_GETTEXT, 3, reinterpret_cast<LPARAM>(shown));
    EXPECT_STREQ(shown, L"4. 곡 3.mp3");
    // Three runs were made; the two previews must not count as such.
    EXPECT_EQ(runs_done, 3);
}

TEST_F(tag_manager_window, a_new_user_is_offered_a_source_patterns_fields_and_names_that_work) {
    HWND window = open();
    choose_mode(window, mode_pattern);
    const auto entries_of = [&](int box) {
        std::vector<std::wstring> entries;
        for (int index = 0; index < SendDlgItemMessageW(window, box, CB_GETCOUNT, 0, 0); ++index) {
            wchar_t entry[256] = {};
            SendDlgItemMessageW(window, box, CB_GETLBTEXT, index, reinterpret_cast<LPARAM>(entry));
            entries.push_back(entry);
        }
        return entries;
    };
    EXPECT_THAT(entries_of(source_box), testing::Contains(L"$fname(%file%)"));
    EXPECT_THAT(entries_of(pattern_box), testing::Contains(L"%artist% - %title%"));
    wchar_t source[256] = {};
    GetDlgItemTextW(window, source_box, source, 256);
    // The source is filled in from the start, so a new user has only to choose a pattern.
    EXPECT_STREQ(source, L"$fname(%file%)");
    // The field boxes offer the help's special values, but stay empty, since an empty box changes nothing.
    EXPECT_THAT(entries_of(artist_box), testing::ElementsAre(L"%remove%"));
    EXPECT_THAT(entries_of(track_box), testing::ElementsAre(L"%autotrack%", L"%remove%"));
    EXPECT_EQ(GetWindowTextLengthW(GetDlgItem(window, artist_box)), 0);
    EXPECT_THAT(entries_of(rename_box), testing::Contains(L"%artist% - %title%"));
    EXPECT_EQ(GetWindowTextLengthW(GetDlgItem(window, rename_box)), 0);
    choose_mode(window, mode_fields);
    // The list is dropped down for the picture alone and closed again before the test goes on.
    SendDlgItemMessageW(window, track_box, CB_SHOWDROPDOWN, TRUE, 0);
    kit::screenshot(L"tag_manager_offered_track");
    SendDlgItemMessageW(window, track_box, CB_SHOWDROPDOWN, FALSE, 0);
    choose_mode(window, mode_pattern);

    // Picks an entry that the box offers instead of typing one, so the test fails if the offered
    // pattern does not work. The search takes the first entry that begins with this text.
    SendDlgItemMessageW(window, pattern_box, CB_SELECTSTRING, -1, reinterpret_cast<LPARAM>(L"%artist% - %title%"));
    run(window);
    EXPECT_EQ(tags_of(files[2]).at("TIT2"), "곡 2");
    // The name is "2 - 곡 2", so what stands before the dash becomes the artist.
    EXPECT_EQ(tags_of(files[2]).at("TPE1"), "2");
}

TEST_F(tag_manager_window, a_rename_overwrites_nothing_and_removal_shows_what_the_file_holds) {
    HWND window = open();
    choose_mode(window, mode_rename);
    // A format without any field gives all five files one name, which only one of them can take.
    type(window, rename_box, L"같은 이름");
    const std::wstring warning = run(window);
    EXPECT_TRUE(kit::exists(kit::temp_path(L"음악\\같은 이름.mp3")));
    int left = 0;
    for (const std::wstring& file : files)
        if (kit::exists(file)) {
            // A file that kept its name must be named in the closing words; the one that was
            // renamed is no longer found under its old path.
            ++left;
            EXPECT_THAT(warning, testing::HasSubstr(file));
        }
    EXPECT_EQ(left, 4) << "one took the name, the others kept theirs";
    EXPECT_THAT(warning, testing::StartsWith(L"파일 5개 중 1개의 이름을 변경했습니다\n\n다음 파일은 이름을 변경하지 "
                                             L"못했습니다:\n"));
    EXPECT_THAT(warning, testing::HasSubstr(L" (앞의 파일이 같은 이름을 받았습니다)"));

    choose_mode(window, mode_removal);
    run(window);
    for (int index = 0; index < 5; ++index) {
        // One file has a new name by now, so the path comes from the playlist and not from files.
        const std::wstring path = list().entry_at(index)->path;
        EXPECT_EQ(tags_of(path).count("TPE1"), 0u);
        EXPECT_EQ(list().entry_at(index)->artist, L"");
    }
}

TEST_F(tag_manager_window, closing_during_a_run_keeps_what_was_typed_and_ends_the_run) {
    HWND window = open();
    choose_mode(window, mode_fields);
    type(window, artist_box, L"종달새");
    // When the progress window is made, a close is queued for the tag manager: the progress window's loop takes it
    // while the files are written.
    static HWND closing;
    // A hook procedure is a plain function, so the lambda can capture nothing and reaches the
    // window through a static variable.
    closing = window;
    const HHOOK hook = SetWindowsHookExW(
        WH_CBT,
        [](int code, WPARAM created, LPARAM lparam) CALLBACK -> LRESULT {
            const auto* creation = reinterpret_cast<const CBT_CREATEWNDW*>(lparam);
            // Reacts to the first window created with the tag manager as its parent. The exchange
            // empties the variable, so the box with the closing words, which comes later, does not
            // queue a second close. The message is posted because the new window does not exist
            // yet at this point; a loop has to take it afterwards.
            if (code == HCBT_CREATEWND && closing && creation->lpcs->hwndParent == closing) {
                PostMessageW(std::exchange(closing, nullptr), WM_CLOSE, 0, 0);
            }
            return CallNextHookEx(nullptr, code, created, lparam);
        },
        nullptr, GetCurrentThreadId());
    const std::wstring closing_words =
        kit::message_shown_by([&] { SendMessageW(window, WM_COMMAND, MAKEWPARAM(run_button, BN_CLICKED), 0); });
    UnhookWindowsHookEx(hook);
    EXPECT_EQ(closing_words, L"파일 5개의 태그를 수정했습니다");
    // Shows that the hook did queue the close. Without this the test could pass although nothing
    // had disturbed the run.
    ASSERT_EQ(closing, nullptr);

    EXPECT_FALSE(IsWindow(window));
    // The typed text was saved although the close came during the run, and the checks below show
    // that all five files were still finished.
    EXPECT_EQ(config_section(L"vumo_manager_tag.dll").read(L"artist"), L"종달새");
    EXPECT_EQ(runs_done, 1);
    for (int index = 0; index < 5; ++index)
        EXPECT_EQ(list().entry_at(index)->artist, L"종달새") << index;
    EXPECT_EQ(tags_of(files[0]).at("TPE1"), "종달새");
}

TEST_F(tag_manager_window, a_close_keeps_the_settings_file_byte_for_byte) {
    const config_section settings(L"vumo_manager_tag.dll");
    settings.write(L"type", L"2");
    settings.write(L"library", L"0");
    for (const wchar_t* key : {L"artist", L"album", L"year", L"genre", L"track", L"title", L"source-format",
                               L"dest-pattern", L"rename-format"}) {
        // Each key gets a current value and two recent ones, of which 00 repeats the current value
        // and 01 is older. A close that reordered the list, doubled an entry or dropped one would
        // change the file.
        settings.write(key, std::wstring(key) + L" 값");
        settings.write((L"recent-" + std::wstring(key) + L" 00").c_str(), std::wstring(key) + L" 값");
        settings.write((L"recent-" + std::wstring(key) + L" 01").c_str(), L"옛 " + std::wstring(key));
    }
    // Taken after the last write and before the window opens, so any difference comes from opening
    // or closing it.
    const std::string before = kit::settings_file();

    const HWND window = open();
    PostMessageW(window, WM_CLOSE, 0, 0);
    ASSERT_TRUE(kit::wait_until([&] { return !IsWindow(window); }));

    EXPECT_EQ(kit::settings_file(), before);
}

TEST_F(tag_manager_window, names_each_file_that_it_could_not_write_or_rename) {
    // One file that cannot be written stands among four that can, which shows that a failure does
    // not stop the files after it.
    SetFileAttributesW(files[1].c_str(), FILE_ATTRIBUTE_READONLY);
    HWND window = open();
    choose_mode(window, mode_fields);
    type(window, artist_box, L"종달새");
    EXPECT_EQ(run(window), L"파일 5개 중 4개의 태그를 수정했습니다\n\n다음 파일은 태그를 수정하지 못했습니다:\n\n" +
                               files[1] + L" (읽기 전용 파일입니다)");
    EXPECT_EQ(tags_of(files[1]).at("TPE1"), "옛 가수");
    // The playlist must go on showing what the file holds, not what the run had meant to write.
    EXPECT_EQ(list().entry_at(1)->artist, L"옛 가수");
    EXPECT_EQ(tags_of(files[2]).at("TPE1"), "종달새");
    // Made writable again so that the renames below start with five files alike.
    SetFileAttributesW(files[1].c_str(), FILE_ATTRIBUTE_NORMAL);

    const struct {
        std::wstring format;
        // The first format names a folder that does not exist and is not made for it, the second
        // leads out of the files' folder. The one that works stands last, because the checks for
        // the other two need the files under their first names.
        std::wstring why; // empty where every file is renamed
    } renames[] = {{L"a\\b", L"폴더가 없습니다: " + kit::temp_path(L"음악\\a")},
                   {L"..\\b", L"파일이 있는 폴더 밖을 가리키는 이름입니다"},
                   {L"새 $fname(%file%)", L""}};
    choose_mode(window, mode_rename);
    for (const auto& [format, why] : renames) {
        SCOPED_TRACE(testing::PrintToString(to_utf8(format)));
        type(window, rename_box, format);
        const std::wstring words = run(window);
        if (why.empty()) {
            EXPECT_EQ(words, L"파일 5개의 이름을 변경했습니다");
            continue;
        }
        // When no file could be renamed, the words begin differently from those for a partial
        // success, which give the count.
        EXPECT_THAT(words, testing::StartsWith(L"파일의 이름을 변경하지 못했습니다\n\n"));
        for (const std::wstring& file : files) {
            EXPECT_TRUE(kit::exists(file));
            EXPECT_THAT(words, testing::HasSubstr(L"\n" + file + L" (" + why + L")"));
        }
    }
    EXPECT_TRUE(kit::exists(kit::temp_path(L"음악\\새 4 - 곡 4.mp3")));
}

// A removal cannot be undone: it asks first, naming how many files, and says what it did.
TEST_F(tag_manager_window, a_removal_asks_first_and_every_run_says_what_it_changed) {
    // File 0 alone gets another artist, so typing the old one changes that file and leaves the
    // other four as they are.
    set_frame(files[0], "TPE1", L"다른 가수");
    HWND window = open();
    choose_mode(window, mode_fields);
    type(window, artist_box, L"옛 가수");
    EXPECT_EQ(run(window), L"파일 1개의 태그를 수정했습니다\n\n파일 4개는 바뀐 값이 없어 그대로 두었습니다");

    choose_mode(window, mode_removal);
    // The whole list is compared, so a declined removal must show its question and no further box.
    EXPECT_EQ(run_answering(window, IDNO),
              std::vector<std::wstring>{L"선택한 파일 5개의 태그를 모두 지웁니다.\n지운 태그는 되돌릴 수 없습니다.\n\n"
                                        L"계속하겠습니까?"});
    EXPECT_EQ(tags_of(files[0]).at("TPE1"), to_utf8(L"옛 가수")) << "declined, nothing is removed";
    EXPECT_EQ(run(window), L"파일 5개의 태그를 삭제했습니다");
    EXPECT_EQ(tags_of(files[0]).count("TPE1"), 0u);
    // The tags are already gone. The run is still made and announced, but its words say that
    // nothing changed instead of claiming five removals.
    EXPECT_EQ(run(window), L"태그를 삭제한 파일이 없습니다: 바뀐 값이 없습니다");
}

// A name that does not follow the pattern keeps its track number, and the closing words count such names.
TEST_F(tag_manager_window, names_that_do_not_follow_the_pattern_keep_their_track_and_are_counted) {
    const std::string audio = kit::read_file(kit::fixtures::mp3());
    list().clear();
    std::vector<std::wstring> named;
    for (const wchar_t* name : {L"Intro", L"Skylark - Castle", L"03. Song"}) {
        named.push_back(kit::temp_path(L"패턴\\" + std::wstring(name) + L".mp3"));
        kit::write_file(named.back(), audio);
        // Track 7 stands in all three files, so a name wrongly read as a number would show as a
        // changed track.
        kit::python("from mutagen.id3 import ID3, TRCK, TIT2\nt = ID3()\nt.add(TRCK(3, '7'))\nt.add(TIT2(3, 'x'))\n"
                    "t.save(sys.argv[1])",
                    {named.back()});
        list().add(named.back().c_str());
    }
    HWND window = open();
    choose_mode(window, mode_pattern);
    type(window, source_box, L"$fname(%file%)");
    type(window, pattern_box, L"%track%. %title%");
    // The same two files are counted twice, once as unchanged and once as names that do not fit
    // the pattern, and the latter are listed. "03. Song" alone gives track 3 and a title.
    EXPECT_EQ(run(window), L"파일 1개의 태그를 수정했습니다\n\n파일 2개는 바뀐 값이 없어 그대로 두었습니다\n\n"
                           L"이름 2개가 패턴과 맞지 않았습니다: Intro, Skylark - Castle");
    EXPECT_EQ(tags_of(named[0]).at("TRCK"), "7");
    EXPECT_EQ(tags_of(named[1]).at("TRCK"), "7");
    EXPECT_EQ(tags_of(named[2]).at("TRCK"), "3");
    EXPECT_EQ(tags_of(named[2]).at("TIT2"), "Song");
}

// Each file that keeps its name is named with its own reason.
TEST_F(tag_manager_window, a_rename_says_row_by_row_why_a_file_kept_its_name) {
    // One title for each outcome: a name that a file on disk has, one that is free, the same once
    // more, one with a forbidden character and one of 300 characters.
    const std::wstring titles[] = {L"있는 이름", L"같은 이름", L"같은 이름", L"물음?표", std::wstring(300, L'긴')};
    for (int index = 0; index < 5; ++index)
        set_frame(files[index], "TIT2", titles[index]);
    // Written after the tags are set and kept out of the playlist, so it is a strange file that
    // merely stands in the way.
    kit::write_file(kit::temp_path(L"음악\\있는 이름.mp3"), "taken");
    HWND window = open();
    choose_mode(window, mode_rename);
    type(window, rename_box, L"%title%");
    // File 1 is missing from the list because it is the one that was renamed. File 2 wanted the
    // same name and is told so with other words than file 0, whose name was taken before the run
    // began.
    EXPECT_EQ(run(window), L"파일 5개 중 1개의 이름을 변경했습니다\n\n다음 파일은 이름을 변경하지 못했습니다:\n\n" +
                               files[0] + L" (같은 이름의 파일이 이미 있습니다)\n" + files[2] +
                               L" (앞의 파일이 같은 이름을 받았습니다)\n" + files[3] +
                               L" (파일 이름에 쓸 수 없는 글자가 있습니다 (/ : * ? \" < > |))\n" + files[4] +
                               L" (이름이 너무 깁니다)");
    EXPECT_EQ(kit::read_file(kit::temp_path(L"음악\\있는 이름.mp3")), "taken");
    EXPECT_TRUE(kit::exists(kit::temp_path(L"음악\\같은 이름.mp3")));
}

TEST_F(tag_manager_window, a_field_edit_with_every_field_empty_says_so_and_runs_nothing) {
    HWND window = open();
    choose_mode(window, mode_fields);
    // Relies on the six field boxes having consecutive IDs that begin with the artist's. If a
    // field is added or the IDs are moved, this loop has to follow.
    for (int box = artist_box; box <= artist_box + 5; ++box)
        type(window, box, L"");
    EXPECT_EQ(kit::message_shown_by([&] { kit::click(kit::centre_of(GetDlgItem(window, run_button))); }),
              L"바꿀 필드의 값을 하나 이상 입력하십시오: 비어 있는 필드는 그대로 둡니다");
    // The message comes in place of a run, so the counter stays at zero.
    EXPECT_EQ(runs_done, 0);
    EXPECT_EQ(tags_of(files[0]).at("TPE1"), "옛 가수");
}

// A removal has nothing to preview: the button says what a run would do instead of staying silent.
TEST_F(tag_manager_window, the_preview_of_a_removal_says_what_a_run_would_remove) {
    HWND window = open();
    choose_mode(window, mode_removal);
    // The button must answer with a message that gives the number of files, and showing it must
    // not change a tag.
    const std::wstring said =
        kit::message_shown_by([&] { kit::click(kit::centre_of(GetDlgItem(window, preview_button))); }, IDOK,
                              L"VuMo Player", L"tag_manager_removal_preview");
    EXPECT_EQ(said, L"태그 삭제는 미리 볼 값이 없습니다.\n실행하면 선택한 파일 5개의 태그를 모두 지웁니다.");
    EXPECT_EQ(tags_of(files[0]).at("TPE1"), "옛 가수");
}

TEST_F(tag_manager_window, says_which_files_hold_tags_that_are_only_read) {
    // FLAC tags can be read here but not written. The file stands first, so the MP3 after it also
    // shows that the run goes on past a refusal.
    const std::wstring flac = kit::fixtures::encoded(L"flac");
    list().clear();
    list().add(flac.c_str());
    list().add(files[0].c_str());
    HWND window = open();
    choose_mode(window, mode_fields);
    type(window, artist_box, L"종달새");
    EXPECT_EQ(run(window), L"파일 2개 중 1개의 태그를 수정했습니다\n\n다음 파일은 태그를 수정하지 못했습니다:\n\n" +
                               flac + L" (태그를 읽기만 할 수 있는 형식입니다)");
    EXPECT_EQ(tags_of(files[0]).at("TPE1"), "종달새");
}

TEST_F(tag_manager_window, a_track_that_is_playing_keeps_its_name) {
    auto& player = *core::get_player(true);
    player.play(*list().entry_at(2));
    // Waits until sound is really being played, so that the file is in use when the rename comes.
    ASSERT_TRUE(kit::wait_until([&] { return player.get_position() > 0; }));
    // Paused, the track cannot run out and give way to another one during the test, yet a rename
    // still has to treat it as playing.
    player.toggle_pause();
    const std::wstring playing = player.get_current().value().path;
    HWND window = open();
    choose_mode(window, mode_rename);
    type(window, rename_box, L"새 $fname(%file%)");
    EXPECT_EQ(run(window), L"파일 5개 중 4개의 이름을 변경했습니다\n\n다음 파일은 이름을 변경하지 못했습니다:\n\n" +
                               playing + L" (재생 중인 파일입니다)");
    // The playlist must follow file by file: four entries get their new path, and the playing one
    // keeps the path that still exists.
    for (int index = 0; index < 5; ++index)
        if (files[index] == playing)
            EXPECT_EQ(list().entry_at(index)->path, playing);
        else
            EXPECT_EQ(list().entry_at(index)->path,
                      kit::temp_path(format_wide(L"음악\\새 %d - 곡 %d.mp3", index, index)));
    EXPECT_TRUE(kit::exists(playing));
    player.stop(stop_reason::command);
}

TEST_F(tag_manager_window, leaves_out_a_radio_station_and_never_connects_to_it) {
    // The station would answer 404, but any connection at all is counted, and the test expects
    // none.
    kit::server station([](kit::connection& client) {
        client.read_request();
        client.send(kit::http_response("", {}, "404 Not Found"));
    });
    list_info radio{.path = station.url(L"/live"), .display = L"라디오", .title = L"방송"};
    // Becomes the sixth entry of the playlist, at index 5. The window must leave it out and still
    // match its own rows with the right entries.
    list().add_entries({&radio});
    HWND window = open();
    const HWND names = GetDlgItem(window, file_list);
    EXPECT_EQ(SendMessageW(names, LB_GETCOUNT, 0, 0), 5);
    wchar_t last[256] = {};
    SendMessageW(names, LB_GETTEXT, 4, reinterpret_cast<LPARAM>(last));
    EXPECT_STREQ(last, L"4 - 곡 4.mp3");
    kit::screenshot(L"tag_manager_without_the_station", window);

    choose_mode(window, mode_fields);
    type(window, artist_box, L"Skylark");
    run(window);
    choose_mode(window, mode_rename);
    // The run before gave all five files the artist Skylark, so they all ask for one name and a
    // single one gets it. The count of five also shows that the station was not taken for a file.
    type(window, rename_box, L"%artist%");
    EXPECT_THAT(run(window), testing::StartsWith(L"파일 5개 중 1개의 이름을 변경했습니다"))
        << "all five would have the same name";
    EXPECT_EQ(station.connection_count(), 0);
    EXPECT_EQ(list().entry_at(5)->path, radio.path);
    EXPECT_EQ(list().entry_at(5)->artist, L"");
    // The path is read from the playlist, since any one of the files may have been renamed.
    EXPECT_EQ(tags_of(list().entry_at(0)->path).at("TPE1"), "Skylark") << "the files were still written";
}

// Key bindings keep an action by its place in its set.
TEST(tag_manager_actions, keep_their_order) {
    // The actions are there as soon as the libraries are initialised, so the program need not be
    // started.
    kit::loaded_libraries libraries(kit::stage::initialised);
    // The order and the number are both fixed here, so an action put between the others or added
    // to the set makes the test fail.
    EXPECT_THAT(kit::actions_beside(L"태그 편집창 닫기"),
                testing::ElementsAre(L"태그 고급 편집 도움말", L"태그 고급 편집 미리보기", L"태그 고급 편집 실행",
                                     L"태그 편집창 닫기"));
}

} // namespace

// Each run writes into the file that is sounding: the player goes on reading it, neither from its start again nor
// after a gap, and its row shows what was written.
TEST_F(tag_manager_window, a_run_over_the_playing_file_goes_on_playing_it) {
    // Each step is higher than the one before, so the sound tells its place in the file: a start
    // from the beginning would bring a low tone back, and a break would leave a gap. With 0.2
    // seconds of silence and six tones of 1.5 seconds the file lasts 9.2 seconds.
    const std::vector<double> steps = {300, 500, 700, 900, 1100, 1300};
    kit::sound climbing = kit::silence(0.2);
    for (double hertz : steps)
        climbing = climbing + kit::tone(hertz, 1.5);
    const std::string audio = kit::read_file(kit::fixtures::encoded(L"mp3", climbing));
    const auto loudest = [&](const kit::sound& heard) {
        // Names the step whose tone is strongest in the recorded piece, which tells how far the
        // playing has come.
        return *std::ranges::max_element(steps, {}, [&](double hertz) { return kit::amplitude_at(heard, hertz); });
    };
    const struct {
        const char* name;
        int mode;
        std::wstring artist; // as the row shows it afterwards
    } runs[] = {
        {"태그 편집", mode_fields, L"종달새"},
        {"패턴", mode_pattern, L"2"},
        {"태그 삭제", mode_removal, L""},
    };
    auto& player = *core::get_player(true);
    for (const auto& [name, mode, artist] : runs) {
        SCOPED_TRACE(name);
        kit::write_file(files[2], audio);
        set_frame(files[2], "TPE1", L"옛 가수");
        // set_frame has just put all five files back into the playlist. It is cleared once more so
        // that playing ends with this one file.
        list().clear();
        list().add(files[2].c_str());
        // Recording starts before the player does, so the first tone is heard in full.
        kit::recorder speakers;
        player.play(*list().entry_at(0));
        // The second tone begins about 1.7 seconds in, so the run falls in the middle of the
        // playing with most of the file still to come.
        ASSERT_TRUE(kit::wait_until([&] { return loudest(speakers.next(0.2)) == 500; }));

        const HWND window = open();
        choose_mode(window, mode);
        // Both boxes are filled in every round, though each serves one mode only; the chosen mode
        // decides which is used.
        type(window, artist_box, L"종달새");
        SendDlgItemMessageW(window, pattern_box, CB_SELECTSTRING, -1, reinterpret_cast<LPARAM>(L"%artist% - %title%"));
        run(window);
        PostMessageW(window, WM_CLOSE, 0, 0);
        ASSERT_TRUE(kit::wait_until([&] { return !IsWindow(window); }));

        // The playing has to reach its end for the whole rise to be judged, and the next round
        // writes the same file anew. The limit of 20 seconds leaves room for the 9.2 of the file.
        ASSERT_TRUE(kit::wait_until([&] { return !player.is_playing(); }, 20'000));
        const kit::sound heard = speakers.stop();
        // Gaps that the machine itself caused are taken out first, so that a flaw found here comes
        // from the player.
        EXPECT_EQ(kit::flaws_in_rising_tones(speakers.less_the_machines_gaps(heard), steps), "");
        EXPECT_EQ(list().entry_at(0)->artist, artist);
    }
}
