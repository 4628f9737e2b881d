// Every job that a window starts ends with words that say how it ended. Each row drives one job to an end where
// nothing was done and to one where it failed, through its window as a user would, and reads what it said: never the
// words of success.
#include "common/core/config_section.h"
#include "common/core/core.h"
#include "common/core/text.h"
#include "common/services/menu_commands.h"
#include "common/ui/window.h"
#include "contracts/main_window.h"
#include "contracts/menu_group.h"
#include "contracts/menu_manager.h"
#include "contracts/play_manager.h"
#include "contracts/playlist.h"
#include "contracts/session_manager.h"
#include "contracts/view_source.h"
#include "tests/end_to_end/control_ids.h"
#include "tests/kit/desktop.h"
#include "tests/kit/files.h"
#include "tests/kit/fixtures.h"
#include "tests/kit/imports.h"
#include "tests/kit/libraries.h"
#include "tests/kit/server.h"
#include "tests/kit/tools.h"
#include "tests/kit/wait.h"

#include <windows.h>

#include <mmreg.h>
#include <mmsystem.h>
#include <msacm.h>

#include <gmock/gmock.h>

#include <atomic>
#include <functional>
#include <vector>

namespace {

// The buttons of the recording and broadcast windows, which only their sources name.
constexpr int record_start = 704, record_stop = 706, cast_start = 609, cast_stop = 612;

// Matches on both name and position, so two groups that share a name are told apart by where they
// hang. With no match it throws instead of returning, since a reference has no empty value to hand
// back. The pointer is released from its owner because the group has to outlive the loop variable
// that held it.
menu_group& menu(std::wstring_view name, menu_position position) {
    for (auto group : components<menu_group>())
        if (group->get_name() == name && group->get_menu_position() == position)
            return *group.release();
    throw std::runtime_error("no such menu");
}

// Runs the first item of the named menu on the entries and waits for the window with the given
// title. The entries are taken by reference because the selection points into them; each caller
// keeps its vector until it has closed the window.
HWND open_window(std::wstring_view menu_name, menu_position position, std::vector<list_info>& entries,
                 const wchar_t* title) {
    std::vector<list_info*> selection;
    for (list_info& entry : entries)
        selection.push_back(&entry);
    // Index 0 is the first item of the group, so this works for menus whose first item opens the
    // window wanted.
    menu(menu_name, position).execute(0, selection);
    const HWND window = kit::wait_for_window(title);
    kit::activate(window);
    return window;
}

// Waits until the handle is dead, not merely until the message is posted: the next job may open a
// window with the same title, and the search by title could otherwise find the old one. The
// assertion returns from this function alone, so after a failure the caller still goes on.
void close(HWND window) {
    PostMessageW(window, WM_CLOSE, 0, 0);
    ASSERT_TRUE(kit::wait_until([&] { return !IsWindow(window); }));
}

// Sends the command and returns the text of the last box that it showed; a question is answered with yes first.
std::wstring words_of_command(HWND window, int command) {
    std::wstring last;
    // SendMessageW returns only once the window has handled the command, and a modal box shown
    // during that handling would hold it up. The second function therefore looks for the boxes and
    // answers them while the first may still be waiting.
    kit::meanwhile([&] { SendMessageW(window, WM_COMMAND, MAKEWPARAM(command, BN_CLICKED), 0); },
                   [&] {
                       for (;;) {
                           // The title alone could fit another window of the program. 0xFFFF is
                           // the id that a system message box gives its text, so asking for that
                           // control picks out the boxes and also guarantees that there is a text
                           // to read.
                           const HWND box = kit::wait_for_window([](HWND each) {
                               return kit::title_of(each) == L"VuMo Player" && GetDlgItem(each, 0xFFFF);
                           });
                           last = window_text(GetDlgItem(box, 0xFFFF));
                           // The closing words, which ask whether to go on, mark a question. A
                           // command that first asks and then reports takes two rounds: the first
                           // box gets IDYES and the loop goes on, the second overwrites the text,
                           // gets IDOK and ends the loop.
                           const bool question = last.ends_with(L"계속하겠습니까?");
                           PostMessageW(box, WM_COMMAND, question ? IDYES : IDOK, 0);
                           // The box must be gone before the next search, or the loop would find
                           // the same box again and take its question for a new one.
                           if (!kit::wait_until([&] { return !IsWindow(box); }))
                               throw std::runtime_error("the box stays");
                           if (!question)
                               return;
                       }
                   });
    return last;
}

std::vector<list_info> tracks_of(const std::wstring& file) {
    std::vector<list_info> tracks;
    core::add_file(file.c_str(), tracks);
    return tracks;
}

// The artist written here is the one that the first row of the jobs types again, which is what
// leaves that row with nothing to change. Change one and the other has to follow. The 3 tells
// mutagen to store the text as UTF-8.
std::wstring tagged_mp3(const std::wstring& name) {
    const std::wstring file = kit::fixtures::named(name, kit::fixtures::mp3());
    kit::python("from mutagen.id3 import ID3, TPE1\nt = ID3()\nt.add(TPE1(3, '가수'))\nt.save(sys.argv[1])", {file});
    return file;
}

// The tag manager in a mode, with a box typed, run on the tracks.
std::wstring tag_manager_run(std::vector<list_info> tracks, int mode, int box, const std::wstring& text) {
    const HWND window = open_window(L"Tag Manager", menu_position::playlist, tracks, L"태그 관리");
    // BM_SETCHECK changes just the button it is sent to: it neither clears the others of the group
    // nor tells the parent. So all four are set here, and the click sent after the loop lets the
    // window itself take up the mode.
    for (int radio : {tag_manager_ids::fields_mode, tag_manager_ids::pattern_mode, tag_manager_ids::removal_mode,
                      tag_manager_ids::rename_mode})
        SendDlgItemMessageW(window, radio, BM_SETCHECK, radio == mode ? BST_CHECKED : BST_UNCHECKED, 0);
    SendMessageW(window, WM_COMMAND, MAKEWPARAM(mode, BN_CLICKED), 0);
    // A box of 0 stands for a mode that needs no text, as in the rows that delete tags; the text
    // is then ignored.
    if (box)
        SetDlgItemTextW(window, box, text.c_str());
    const std::wstring words = words_of_command(window, tag_manager_ids::run);
    close(window);
    return words;
}

// Returns the path so that it can wrap the call that makes the file. It has to be the outermost
// step of the making, as in read_only(tagged_mp3(...)): once the attribute is set, the file can
// still be read into a track but no longer opened for writing, so a tag could not be added
// afterwards.
std::wstring read_only(const std::wstring& file) {
    SetFileAttributesW(file.c_str(), FILE_ATTRIBUTE_READONLY);
    return file;
}

// Into a folder on a disk with the room given.
std::wstring split(const std::wstring& sheet, std::int64_t room) {
    // The folder and the room are state of the kit shared by the whole program, and they count for
    // writes that go through kit::write_to_small_folder. The test puts that function in place of
    // WriteFile for msvcrt.dll before it runs this job.
    kit::small_folder = L"추출";
    kit::small_disk_room = room;
    std::vector<list_info> entries{{.path = sheet}};
    const HWND window = open_window(L"Track Splitter2", menu_position::playlist, entries, L"트랙 추출");
    SetDlgItemTextW(window, splitter_ids::folder, kit::temp_path(kit::small_folder).c_str());
    const std::wstring words = words_of_command(window, splitter_ids::extract);
    // Lifts the limit again, since the room outlasts this call and would otherwise still be 1000
    // bytes for later jobs that write into the folder.
    kit::small_disk_room = INT64_MAX;
    close(window);
    return words;
}

// The source need not exist: its path is merely put into the list entry, which is how the failing
// row passes a file that was never made. The encoder and the folder are stored before the window
// opens, so that it finds them in its settings.
std::wstring convert(const std::wstring& source, const wchar_t* encoder = L"TTA Encoder") {
    config_section(L"convert").write(L"encoder", encoder);
    config_section(L"convert").write(L"folder", kit::temp_path(L"변환"));
    std::vector<list_info> entries{{.path = source}};
    const HWND window = open_window(L"Convert", menu_position::playlist, entries, L"변환 / 시디리핑");
    const std::wstring words = words_of_command(window, converter_ids::run);
    close(window);
    return words;
}

// A scan of the files, which writes their gains into their tags.
std::wstring scan(const std::wstring& file) {
    std::vector<list_info> entries{{.path = file}};
    const HWND window = open_window(L"Replaygain_Scanner", menu_position::playlist, entries, L"Replaygain (확장)");
    const std::wstring words = words_of_command(window, replaygain_scanner_ids::scan);
    close(window);
    return words;
}

// The status line once a saving with the retry as given has ended by itself or by the stop button.
std::wstring rip(const std::wstring& url, bool retry) {
    // Saving a stream starts from an address and not from tracks, so the selection is empty.
    std::vector<list_info> none;
    const HWND window = open_window(L"Ripper", menu_position::file_tools, none, L"음악방송 저장");
    SetDlgItemTextW(window, ripper_ids::url, url.c_str());
    SetDlgItemTextW(window, ripper_ids::folder, kit::temp_path(L"방송").c_str());
    SetDlgItemTextW(window, ripper_ids::file_name, L"방송");
    SendDlgItemMessageW(window, ripper_ids::retry, BM_SETCHECK, retry ? BST_CHECKED : BST_UNCHECKED, 0);
    SendMessageW(window, WM_COMMAND, MAKEWPARAM(ripper_ids::start, BN_CLICKED), 0);
    const auto status = [&] { return window_text(GetDlgItem(window, ripper_ids::status)); };
    // With the retry on, a broken connection leads to another attempt and not to an end, so the
    // stop button has to end the job. Waiting for the reconnecting words first makes sure that one
    // attempt has already come to nothing when the button is pressed.
    if (retry) {
        EXPECT_TRUE(kit::wait_until([&] { return status() == L"재접속 중입니다"; }));
        SendMessageW(window, WM_COMMAND, MAKEWPARAM(ripper_ids::stop, BN_CLICKED), 0);
    } else {
        // Without the retry nobody presses stop; the start button showing again is taken as the
        // sign that the job has ended.
        EXPECT_TRUE(kit::wait_until([&] { return IsWindowVisible(GetDlgItem(window, ripper_ids::start)) != 0; }));
    }
    // Read before the window closes, because the status control goes with it.
    const std::wstring words = status();
    close(window);
    return words;
}

// A recording into the test's folder, its stop button pressed once the file is there; with music the disk has room
// for 20 kB of it, and the window's words come unasked.
std::wstring record(bool with_music) {
    // The same folder that the fixture stores as record_folder, so that the limit on the room
    // meets the recording's file.
    kit::small_folder = L"녹음";
    std::vector<list_info> tracks;
    if (with_music) {
        // The import is replaced in the encoder's own library, since replacing it in one module
        // leaves the calls of the others alone. The test's replacement for msvcrt.dll would not
        // reach a WriteFile that this library calls directly.
        kit::replace_import(L"vumo_enc_lame.dll", L"kernel32.dll", "WriteFile",
                            reinterpret_cast<void*>(&kit::write_to_small_folder));
        kit::small_disk_room = 20'000;
        // The music gives the recording something to keep. Without it there is just silence, which
        // record_remove_silence=1 takes out again, and that is how the other case ends with no
        // file. If the file gave no track, at(0) throws instead of playing something undefined.
        core::add_file(kit::fixtures::wav(kit::tone(441, 30)).c_str(), tracks);
        core::get_player(true)->play(tracks.at(0));
    }
    const HWND window = first_component<session_manager>()->open_record_window();
    kit::activate(window);
    std::wstring words;
    if (with_music) {
        // No stop is pressed here: the recording runs until the 20,000 bytes are used up, and the
        // box that reports the failure is the one read.
        words = words_of_command(window, record_start);
    } else {
        SendMessageW(window, WM_COMMAND, MAKEWPARAM(record_start, BN_CLICKED), 0);
        // A file in the folder shows that the recording has really begun before it is stopped.
        // This relies on the folder being empty at the start, so the silent recording has to run
        // before the one with music, which may leave a file behind.
        EXPECT_TRUE(kit::wait_until([] { return !kit::names_in(kit::temp_path(L"녹음")).empty(); }));
        words = words_of_command(window, record_stop);
    }
    // The player is stopped while the limit still holds, and the room is given back after that for
    // the jobs that follow.
    core::get_player(true)->stop(stop_reason::command);
    kit::small_disk_room = INT64_MAX;
    close(window);
    return words;
}

// A broadcast to the fixture's server, given up with the stop button while the server keeps the login waiting, or
// refused by it.
std::wstring cast(const kit::server& server, bool given_up) {
    const HWND window = first_component<session_manager>()->open_cast_window();
    kit::activate(window);
    std::wstring words;
    if (given_up) {
        // The count is compared with its value before the click, not with zero, because the server
        // may have had connections earlier. Once it has risen, the login is at the server and
        // unanswered, so the stop falls between connecting and being accepted.
        const int before = server.connection_count();
        SendMessageW(window, WM_COMMAND, MAKEWPARAM(cast_start, BN_CLICKED), 0);
        EXPECT_TRUE(kit::wait_until([&] { return server.connection_count() > before; }));
        words = words_of_command(window, cast_stop);
    } else {
        words = words_of_command(window, cast_start);
    }
    close(window);
    return words;
}

// The words of the Icecast directory's window once its first fetch, from the address, has ended.
std::wstring directory_status(const std::wstring& address) {
    // Stored before the menu item runs, because the window starts its first fetch by itself and
    // would otherwise go to another address.
    config_section(L"vumo_library.dll").write(L"icecast_directory", address);
    menu_group& library = menu(L"Library", menu_position::view);
    // The item is found by the end of its caption, as its index is not fixed here and the caption
    // may begin with something else. A caption left null is passed over. If no item fits, nothing
    // is opened and the wait for the window below is what fails.
    for (int index = 0; index < library.get_count(); ++index) {
        const wchar_t* caption = nullptr;
        library.get_caption(index, &caption);
        if (caption && std::wstring_view(caption).ends_with(L"아이스캐스트"))
            library.execute(index, {});
    }
    const HWND window = kit::wait_for_window([](HWND each) { return kit::title_of(each) == L"Icecast"; });
    const auto status = [&] { return window_text(GetDlgItem(window, radio_directory_ids::status)); };
    // The status stays empty while the fetch runs, so the first text in it is the outcome.
    EXPECT_TRUE(kit::wait_until([&] { return !status().empty(); }));
    const std::wstring words = status();
    close(window);
    return words;
}

// The cue editor on the file, saved with its save button; the file stays as it was, whatever the save said.
std::wstring save_cue_sheet(const std::wstring& file) {
    const std::string before = kit::read_file(file);
    std::vector<list_info> entries{{.path = file}};
    const HWND editor = open_window(L"Track Edit2", menu_position::playlist, entries, L"트랙 편집");
    const std::wstring said = words_of_command(editor, track_editor_ids::save_sheet);
    close(editor);
    // Compared after the editor has closed, so that a write made during closing would show as well
    // as one made by the save.
    EXPECT_EQ(kit::read_file(file), before);
    return said;
}

// The main window, made at the first job that needs its list or its dialogs, and gone before the libraries.
class main_window_on_demand {
public:
    // Does nothing when no job asked for the window. The fixture declares this object after the
    // libraries, and members are destroyed in reverse order, so the window goes while the code
    // behind it is still loaded.
    ~main_window_on_demand() {
        if (main_)
            DestroyWindow(main_);
    }
    // May be called by each job that needs the window; calls after the first keep the one already
    // made.
    void make() {
        if (!main_)
            main_ = first_component<main_window>()->create(nullptr);
    }

private:
    HWND main_ = nullptr;
};

// The file information of the file as the main list's only row, its title typed anew and saved with its save button.
std::wstring save_file_info(main_window_on_demand& main, const std::wstring& file) {
    main.make();
    playlist& list = *core::get_player(true)->get_active_playlist();
    // Emptying the list first makes the added file row 0, the row selected below.
    list.clear();
    list.add(file.c_str());
    // The menu command is given no tracks of its own and works on the selection of the main list,
    // so the row must be selected before the command runs.
    find_component<view_source>([](view_source& view) { return view.is_main_list(); })->select(0, true);
    first_component<menu_manager>()->run_command(menu_commands::playlist_file_info, {});
    const HWND dialog = kit::wait_for_window(L"파일 정보");
    kit::activate(dialog);
    SetDlgItemTextW(dialog, file_info_ids::title, L"새 제목");
    const std::wstring words = words_of_command(dialog, file_info_ids::save);
    // The dialog stays open after a save, so it is closed with its cancel button, and the wait
    // keeps the next call from finding this dialog by its title.
    SendMessageW(dialog, WM_COMMAND, MAKEWPARAM(file_info_ids::cancel, BN_CLICKED), 0);
    EXPECT_TRUE(kit::wait_until([&] { return !IsWindow(dialog); }));
    list.clear();
    return words;
}

// The two endings are functions and not ready texts, so that each job runs, and makes its files,
// when its row is reached and its trace is set. The words are parts of the message: the one for
// the failed recording breaks off where the details of the disk begin.
struct job {
    const char* name;
    std::function<std::wstring()> nothing_done, failed;
    const wchar_t* nothing_words;
    const wchar_t* failed_words;
};

// The order of the members matters, because they are built from top to bottom: the counter before
// the server whose handler uses it, the server before the settings that hold its port, the
// settings before the libraries that start with them. They are torn down the other way round. Each
// test gets a new fixture, so the logins count from 0 again.
class job_endings : public testing::Test {
protected:
    // The broadcasts go to a server that keeps the first login waiting and refuses those after it.
    std::atomic<int> logins = 0;
    const kit::server caster{[this](kit::connection& client) {
        client.read_request();
        if (logins++ == 0)
            client.read_to_end();
        else
            client.send("HTTP/1.0 403 Forbidden\r\n\r\n");
    }};
    // The recordings go to the test's folder, and what is silence in them is removed.
    const bool session_settings_stored = [this] {
        // A member whose value is of no interest: its initializer runs the storing at this point
        // of the construction, after the server has a port and before the libraries are started.
        kit::store_settings(L"vumo_manager_session.dll", L"record_folder=" + kit::temp_path(L"녹음") +
                                                             L"\nrecord_remove_silence=1\n" +
                                                             L"cast_server_type=1\ncast_address=127.0.0.1\ncast_port=" +
                                                             std::to_wstring(caster.port()));
        return true;
    }();
    kit::loaded_libraries libraries{kit::stage::started};
    main_window_on_demand main;
};

TEST_F(job_endings, each_job_says_when_it_did_nothing_and_when_it_failed) {
    // Answers as a station would and then sends no music, so a saving from it connects but has
    // nothing to store.
    const kit::server silent([](kit::connection& client) {
        client.read_request();
        client.send("ICY 200 OK\r\nContent-Type: audio/mpeg\r\n\r\n");
    });
    // A free port has no listener, so connecting to it fails and no server has to be made for the
    // row.
    const std::wstring nobody = L"http://127.0.0.1:" + std::to_wstring(kit::free_port()) + L"/x";
    // Stays in place for all the rows. It changes nothing for them until split lowers the room,
    // since the room is otherwise INT64_MAX.
    kit::replace_import(L"msvcrt.dll", L"kernel32.dll", "WriteFile",
                        reinterpret_cast<void*>(&kit::write_to_small_folder));
    // Must bear the name in the FILE line of the sheet below, which refers to it without a folder.
    kit::fixtures::named(L"원본.mp3", kit::fixtures::mp3(kit::noise(2)));
    const std::wstring sheet =
        kit::temp_file(L"원본.cue", "FILE \"원본.mp3\" WAVE\r\n  TRACK 01 AUDIO\r\n    INDEX 01 00:00:00\r\n");
    const job jobs[] = {
        {"writing tags",
         [] {
             return tag_manager_run(tracks_of(tagged_mp3(L"같은 값.mp3")), tag_manager_ids::fields_mode,
                                    tag_manager_ids::artist, L"가수");
         },
         [] {
             // The artist differs from the one in the file, so there is something to write, and
             // the attribute makes the writing fail. With the same artist the row would end as
             // having nothing to do.
             return tag_manager_run(tracks_of(read_only(tagged_mp3(L"읽기 전용.mp3"))), tag_manager_ids::fields_mode,
                                    tag_manager_ids::artist, L"새 가수");
         },
         L"태그를 수정한 파일이 없습니다", L"파일의 태그를 수정하지 못했습니다"},
        {"deleting tags",
         [] {
             // This file is made without a tag, so there is none to delete; the failing row has
             // one but is locked.
             return tag_manager_run(tracks_of(kit::fixtures::named(L"태그 없음.mp3", kit::fixtures::mp3())),
                                    tag_manager_ids::removal_mode, 0, L"");
         },
         [] {
             return tag_manager_run(tracks_of(read_only(tagged_mp3(L"지울 수 없음.mp3"))),
                                    tag_manager_ids::removal_mode, 0, L"");
         },
         L"태그를 삭제한 파일이 없습니다", L"파일의 태그를 삭제하지 못했습니다"},
        {"renaming",
         [] {
             // An empty format yields no new name, so the file is left alone. The failing row asks
             // for a name with a question mark, which Windows does not allow in file names.
             return tag_manager_run(tracks_of(tagged_mp3(L"이름.mp3")), tag_manager_ids::rename_mode,
                                    tag_manager_ids::rename_format, L"");
         },
         [] {
             return tag_manager_run(tracks_of(tagged_mp3(L"물음표.mp3")), tag_manager_ids::rename_mode,
                                    tag_manager_ids::rename_format, L"왜?");
         },
         L"이름을 변경한 파일이 없습니다", L"파일의 이름을 변경하지 못했습니다"},
        {"splitting", [] { return split(kit::temp_file(L"빈 시트.cue", "FILE \"a.wav\" WAVE\r\n"), INT64_MAX); },
         [&] { return split(sheet, 1000); }, L"추출할 트랙이 없습니다", L"트랙을 추출하지 못했습니다"},
        {"converting", [] { return convert(kit::fixtures::named(L"빈 곡.wav", kit::fixtures::wav(kit::silence(0)))); },
         [] { return convert(kit::temp_path(L"없는 곡.wav")); }, L"트랙을 변환하지 못했습니다",
         L"트랙을 변환하지 못했습니다"},
        {"scanning",
         [] { return scan(kit::fixtures::named(L"읽기만.flac", kit::fixtures::encoded(L"flac", kit::noise(2)))); },
         [] { return scan(kit::temp_file(L"깨진 곡.mp3", std::string(100'000, 'x'))); },
         L"Replaygain 태그를 기록한 파일이 없습니다", L"파일의 Replaygain 태그를 기록하지 못했습니다"},
        {"saving a stream", [&] { return rip(silent.url(L"/live"), true); }, [&] { return rip(nobody, false); },
         L"저장한 파일이 없습니다", L"접속 실패"},
        {"recording", [] { return record(false); }, [] { return record(true); },
         L"녹음한 파일이 없습니다: 소리가 모두 묵음으로 지워졌습니다",
         L"파일을 녹음하지 못했습니다: 인코딩 에러\n디스크 "},
        {"broadcasting", [&] { return cast(caster, true); }, [&] { return cast(caster, false); },
         L"송출한 방송이 없습니다: 서버가 접속을 받기 전에 멈췄습니다",
         L"방송을 시작하지 못했습니다: 서버를 열수 없습니다"},
        {"saving a cue sheet", [] { return save_cue_sheet(kit::fixtures::named(L"한 곡.mp3", kit::fixtures::mp3())); },
         [] {
             // The sheet is the locked file, not the music. It has two tracks, the second starting
             // at 00:04:00, which is four seconds in as a sheet counts minutes, seconds and
             // frames, so there is something to save. The other ending opens a lone MP3, which has
             // no division to store.
             kit::fixtures::named(L"album.mp3", kit::fixtures::mp3(kit::noise(10)));
             return save_cue_sheet(read_only(kit::temp_file(
                 L"잠긴 시트.cue", "FILE \"album.mp3\" WAVE\r\n  TRACK 01 AUDIO\r\n    INDEX 01 00:00:00\r\n"
                                   "  TRACK 02 AUDIO\r\n    INDEX 01 00:04:00\r\n")));
         },
         L"큐시트로 저장할 것이 없습니다", L"큐시트를 저장하지 못했습니다: 읽기 전용 파일입니다"},
        {"saving a file's tag",
         [&] { return save_file_info(main, kit::fixtures::named(L"정보.flac", kit::fixtures::encoded(L"flac"))); },
         [&] { return save_file_info(main, read_only(tagged_mp3(L"정보 잠김.mp3"))); },
         L"태그를 저장한 파일이 없습니다: 이 형식의 태그는 읽기만 할 수 있습니다",
         L"파일의 태그를 저장하지 못했습니다: 읽기 전용 파일입니다"},
    };
    for (const job& each : jobs) {
        SCOPED_TRACE(each.name);
        // This ending has to come before the failing one: the server holds the first login and
        // refuses the second, and the silent recording needs an empty folder. The checks are
        // expectations, so a row that goes wrong does not keep the later rows from running.
        EXPECT_THAT(each.nothing_done(), testing::HasSubstr(each.nothing_words));
        EXPECT_THAT(each.failed(), testing::HasSubstr(each.failed_words));
    }
}

// Whether a codec of the system turns 16-bit stereo PCM into MPEG Layer-3, as the system lists what each codec makes.
bool system_lists_an_mp3_encoder() {
    DWORD largest = 0;
    if (acmMetrics(nullptr, ACM_METRIC_MAX_SIZE_FORMAT, &largest) != MMSYSERR_NOERROR)
        return false;
    // The buffer has the size of the largest format that the system's codecs use, because the
    // enumeration also writes the formats it finds into it, and it is never smaller than the
    // structure filled in here. For 16-bit stereo a block is 2 channels of 2 bytes, 4 bytes, which
    // gives 44100 * 4 = 176400 bytes a second.
    std::vector<std::byte> format(std::max<DWORD>(largest, sizeof(WAVEFORMATEX)));
    *reinterpret_cast<WAVEFORMATEX*>(format.data()) = {.wFormatTag = WAVE_FORMAT_PCM,
                                                       .nChannels = 2,
                                                       .nSamplesPerSec = 44100,
                                                       .nAvgBytesPerSec = 44100 * 4,
                                                       .nBlockAlign = 4,
                                                       .wBitsPerSample = 16,
                                                       .cbSize = 0};
    ACMFORMATDETAILSW details{.cbStruct = sizeof details,
                              .dwFormatTag = WAVE_FORMAT_MPEGLAYER3,
                              .pwfx = reinterpret_cast<WAVEFORMATEX*>(format.data()),
                              .cbwfx = DWORD(format.size())};
    int found = 0;
    // The lambda captures nothing, as it has to convert to a plain callback, so the counter's
    // address comes in through the instance value. Returning FALSE ends the enumeration at the
    // first format, so the counter ends as 0 or 1.
    const auto count = [](HACMDRIVERID, LPACMFORMATDETAILSW, DWORD_PTR found, DWORD) WINAPI -> BOOL {
        ++*reinterpret_cast<int*>(found);
        return FALSE;
    };
    // The enumeration also reports success when it lists nothing, so the result alone does not
    // prove a codec; the counter has to be above 0 too.
    return acmFormatEnumW(nullptr, &details, count, reinterpret_cast<DWORD_PTR>(&found),
                          ACM_FORMATENUMF_CONVERT | ACM_FORMATENUMF_WFORMATTAG) == MMSYSERR_NOERROR &&
           found > 0;
}

// Jobs that fail for a cause outside the player name that cause, not only that they failed.
TEST_F(job_endings, each_failure_for_an_outside_cause_names_it) {
    // The length 10 is given because the bytes contain a zero, at which a string made from the
    // bare literal would end after three of them. The reply begins with neither an HTTP nor an ICY
    // status line.
    const kit::server not_http([](kit::connection& client) {
        client.read_request();
        client.send(std::string("\xF3\x07\x9C\x00\x41\xFE\r\n\r\n", 10) + std::string(3000, '\x5A'));
    });
    // Reads the request and returns without sending, so the client sees the connection end before
    // any answer.
    const kit::server closes([](kit::connection& client) { client.read_request(); });
    // Here the handler stays in read_to_end, which keeps the connection open without a word. The
    // client has to give up by itself, and this row takes as long as its patience lasts.
    const kit::server silent([](kit::connection& client) {
        client.read_request();
        client.read_to_end();
    });
    // Each row has a single ending. The words expected of the codec row are chosen while the table
    // is built, by asking the system once, so the test holds on systems with and without an MP3
    // codec.
    const struct {
        const char* name;
        std::function<std::wstring()> run;
        const wchar_t* words;
    } failures[] = {
        {"converting through a codec of the system that is missing or there",
         [] {
             return convert(kit::fixtures::named(L"곡.wav", kit::fixtures::wav(kit::tone(440, 1))), L"ACM MP3 Encoder");
         },
         // Where the system has such a codec, the conversion goes through.
         system_lists_an_mp3_encoder() ? L"트랙 1개를 변환했습니다"
                                       : L"MP3로 인코딩하는 ACM 코덱이 설치되어 있지 않습니다"},
        {"saving a stream from a server that is no station", [&] { return rip(not_http.url(L"/live"), false); },
         L"접속 실패: 방송 서버의 응답이 아닙니다"},
        {"fetching a radio directory from a server that closes without a word",
         [&] { return directory_status(closes.url(L"/yp.xml")); }, L"목록을 가져오지 못했습니다: 연결을 확인하십시오"},
        {"fetching a radio directory from a server that falls silent",
         [&] { return directory_status(silent.url(L"/yp.xml")); },
         L"목록을 가져오지 못했습니다: 서버가 응답하지 않습니다"},
    };
    for (const auto& each : failures) {
        SCOPED_TRACE(each.name);
        EXPECT_THAT(each.run(), testing::HasSubstr(each.words));
    }
}

} // namespace
