#include "common/core/byte_reader.h"
#include "common/core/config_section.h"
#include "common/core/file_replacement.h"
#include "common/core/files.h"
#include "common/core/text.h"
#include "contracts/skin_ids.h"
#include "tests/kit/desktop.h"
#include "tests/kit/files.h"
#include "tests/kit/judges.h"
#include "tests/kit/process.h"
#include "tests/kit/recorder.h"
#include "tests/kit/server.h"
#include "tests/kit/wait.h"

#include <gmock/gmock.h>

#include <commctrl.h>
#include <psapi.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <string>
#include <vector>

namespace {

// A message box of the program's own.
bool is_box_of(const kit::process& program, HWND window) {
    DWORD owner = 0;
    GetWindowThreadProcessId(window, &owner);
    return owner == program.id() && kit::title_of(window) == L"VuMo Player" && GetDlgItem(window, 0xFFFF);
}

std::wstring text_of_box(HWND box) {
    wchar_t said[1000] = {};
    GetDlgItemTextW(box, 0xFFFF, said, std::size(said));
    return said;
}

// The text of the next box that the program shows, which is then answered and gone.
std::wstring said_by(const kit::process& program) {
    const HWND box = kit::wait_for_window([&](HWND window) { return is_box_of(program, window); });
    const std::wstring said = text_of_box(box);
    PostMessageW(box, WM_COMMAND, IDOK, 0);
    EXPECT_TRUE(kit::wait_until([&] { return !IsWindow(box); }));
    return said;
}

// Whether the main window on show is this program's.
bool shows_its_main_window(const kit::process& program) {
    const HWND found = FindWindowW(L"VuMoMainWindow", nullptr);
    DWORD owner = 0;
    GetWindowThreadProcessId(found, &owner);
    return found && owner == program.id() && IsWindowVisible(found);
}

class host : public testing::Test {
protected:
    host() { config_section(L"vumo_out_ds.dll").write_int(L"buffer", 500); }

    static std::wstring tone_file(std::wstring_view name, double hertz) {
        return kit::fixtures::named(name, kit::fixtures::wav(kit::tone(hertz, 30)));
    }

    static HWND main_window() { return kit::wait_for_window(L"VuMoMainWindow"); }

    [[nodiscard]] bool hears(double hertz) const {
        return kit::wait_until([&] { return kit::amplitude_at(speakers.next(0.2), hertz) > 0.1; });
    }

    static DWORD quit(const kit::process& player) {
        PostMessageW(main_window(), WM_CLOSE, 0, 0);
        return player.wait();
    }

    // The names of the files in the stored playlist, in order.
    static std::string stored_names() {
        return kit::python("import glob, re\n"
                           "text = ''.join(open(name).read() for name in glob.glob(sys.argv[1] + '/*.vpl'))\n"
                           "print(*re.findall(r'(\\w+)\\.wav', text))",
                           {kit::program_path(L"playlist")});
    }

    // The file names of the libraries that the program has mapped, in lower case.
    static std::vector<std::wstring> libraries_of(const kit::process& program) {
        std::vector<HMODULE> modules(512);
        DWORD bytes = 0;
        if (!EnumProcessModules(program.handle(), modules.data(), DWORD(modules.size() * sizeof(HMODULE)), &bytes))
            throw std::runtime_error("cannot list the program's libraries");
        modules.resize(bytes / sizeof(HMODULE));
        std::vector<std::wstring> names;
        for (HMODULE module : modules) {
            wchar_t name[MAX_PATH] = {};
            GetModuleBaseNameW(program.handle(), module, name, MAX_PATH);
            names.push_back(lower_case(name));
        }
        return names;
    }

    kit::recorder speakers;
};

TEST_F(host, plays_a_folder_and_hands_later_starts_to_the_running_player) {
    tone_file(L"음악 폴더\\안\\b.wav", 700);
    tone_file(L"음악 폴더\\A.wav", 500);
    auto player = kit::start_player({kit::temp_path(L"음악 폴더")});
    ASSERT_TRUE(hears(500));

    EXPECT_EQ(kit::start_player({tone_file(L"c.wav", 900)}).wait(), 0u);
    ASSERT_TRUE(hears(900));

    EXPECT_EQ(kit::start_player({L"/help", L"missing.wav"}).wait(), 0u);
    tone_file(L"d.wav", 1100);
    SetCurrentDirectoryW(kit::temp_folder(L"음악 폴더").c_str());
    EXPECT_EQ(kit::start_player({L"/ADD", L"..\\d.wav", L"안"}).wait(), 0u);
    EXPECT_NEAR(kit::dominant_frequency(speakers.next(1)), 900, 2);

    EXPECT_EQ(quit(player), 0u);
    EXPECT_EQ(stored_names(), "c d b");
}

TEST_F(host, plays_a_list_from_the_shell_and_names_the_entries_that_gave_no_row) {
    const std::wstring track = tone_file(L"a.wav", 500);
    auto player = kit::start_player({kit::temp_file(L"목록.m3u8", to_utf8(track + L"\r\n없는 곡.wav\r\n"))});
    const HWND box = kit::wait_for_window(
        [](HWND window) { return kit::title_of(window) == L"VuMo Player" && GetDlgItem(window, 0xFFFF); });
    wchar_t said[500] = {};
    GetDlgItemTextW(box, 0xFFFF, said, std::size(said));
    const std::wstring missing = kit::temp_path(L"없는 곡.wav");
    EXPECT_EQ(kit::unshortened(said, {missing}), L"목록 파일의 항목 2개 가운데 1개를 읽지 못했습니다:\n" + missing);
    PostMessageW(box, WM_COMMAND, IDOK, 0);
    EXPECT_TRUE(hears(500));
    EXPECT_EQ(quit(player), 0u);
}

TEST_F(host, keeps_the_playlist_when_a_start_names_nothing_that_it_can_play_and_names_what_it_left_out) {
    auto first_run = kit::start_player({tone_file(L"a.wav", 500), tone_file(L"b.wav", 700), tone_file(L"c.wav", 900)});
    ASSERT_TRUE(hears(500));
    EXPECT_EQ(quit(first_run), 0u);

    const std::wstring junk = kit::temp_file(L"빈 노래.mp3", std::string(4000, '\0'));
    auto second_run = kit::start_player({junk});
    // A long path loses its middle in the box, so the name is matched at its end.
    const auto names_the_junk =
        testing::AllOf(testing::StartsWith(L"재생할 수 없는 형식입니다:\n"), testing::EndsWith(L"빈 노래.mp3"),
                       testing::Not(testing::HasSubstr(L"\n\n")));
    EXPECT_THAT(said_by(second_run), names_the_junk);
    EXPECT_EQ(quit(second_run), 0u);
    EXPECT_EQ(stored_names(), "a b c");

    auto third_run = kit::start_player({tone_file(L"d.wav", 1100)});
    ASSERT_TRUE(hears(1100));
    EXPECT_EQ(kit::start_player({junk, tone_file(L"e.wav", 1300)}).wait(), 0u);
    EXPECT_THAT(said_by(third_run), names_the_junk);
    ASSERT_TRUE(hears(1300));
    EXPECT_EQ(quit(third_run), 0u);
    EXPECT_EQ(stored_names(), "e");
}

TEST_F(host, plays_a_folder_whose_file_names_windows_cannot_hold) {
    const std::wstring folder = kit::temp_folder(L"다른 시스템");
    // Written from Linux, as a disk or a share from another system holds them.
    kit::python("import shutil\nfor name in sys.argv[3].split('/'): shutil.copy(sys.argv[2], sys.argv[1] + '/' + name)",
                {folder, kit::fixtures::wav(kit::tone(500, 2)), "곡?.wav/끝.wav./CON.wav"});
    auto player = kit::start_player({folder});
    ASSERT_TRUE(hears(500));
    EXPECT_EQ(quit(player), 0u);
    EXPECT_EQ(kit::python(
                  "import glob, xml.etree.ElementTree as ET\n"
                  "rows = [row for name in glob.glob(sys.argv[1] + '/*.vpl') for row in ET.parse(name).iter('file')]\n"
                  "print(sum(float(row.get('time', 0)) > 1.9 for row in rows))",
                  {kit::program_path(L"playlist")}),
              "3");
}

// 2,000 WAV files of a tenth of a second, named in order, in a folder and in an M3U8 that names them in that order.
// Returns the folder.
std::wstring many_wav_files() {
    const std::wstring folder = kit::temp_folder(L"많은 곡");
    kit::python(
        "import os, struct\n"
        "data = bytes(4410 * 2)\n"
        "fmt = struct.pack('<HHIIHH', 1, 1, 44100, 88200, 2, 16)\n"
        "body = b'WAVE' + b'fmt ' + struct.pack('<I', 16) + fmt + b'data' + struct.pack('<I', len(data)) + data\n"
        "names = [os.path.join(sys.argv[1], f'곡{n:04}.wav') for n in range(2000)]\n"
        "for name in names: open(name, 'wb').write(b'RIFF' + struct.pack('<I', len(body)) + body)\n"
        "open(sys.argv[2], 'w', encoding='utf-8').write(''.join('Z:' + name.replace('/', '\\\\') + '\\n' "
        "for name in names))",
        {folder, kit::temp_path(L"많은 곡.m3u8")});
    return folder;
}

// The library button's menu, as the skin's button opens it, holding the main window's thread in its loop.
void open_the_library_menu(HWND main) {
    kit::activate(main);
    PostMessageW(main, WM_COMMAND, main_control::library, 0);
    kit::wait_for_window(L"#32768");
}

// Ends the session with the library's menu open on the main window, or without: the program must end within the 2 s
// that the system gives it. One that does not is killed.
void ends_with_the_session(kit::process& player, HWND main, bool under_a_menu, const char* case_name) {
    if (under_a_menu)
        open_the_library_menu(main);
    const DWORD ending = GetTickCount();
    player.end_session();
    const bool ended = WaitForSingleObject(player.handle(), 2000) == WAIT_OBJECT_0;
    EXPECT_TRUE(ended) << "the program goes on after the end of the session";
    std::printf("measured: %s: ended %lu ms after the session's end\n", case_name, GetTickCount() - ending);
    if (!ended)
        player.kill();
}

// The rows that an add given up midway left in the stored lists: the first files of the 2,000, in order, and not all.
int rows_stored_of_a_cut_short_add() {
    const std::string stored =
        kit::python("import glob, re\n"
                    "names = re.findall(r'곡(\\d+)\\.wav', ''.join(open(name, encoding='utf-8').read() "
                    "for name in glob.glob(sys.argv[1] + '/*.vpl')))\n"
                    "print(len(names), names == [f'{n:04}' for n in range(len(names))])",
                    {kit::program_path(L"playlist")});
    const int rows = std::atoi(stored.c_str());
    EXPECT_GE(rows, 100) << stored;
    EXPECT_LT(rows, 2000) << stored;
    EXPECT_TRUE(stored.ends_with("True")) << stored;
    return rows;
}

// Closed while a folder, a list file or many files of its command line are added: the box says that the list is still
// being added, the add is given up, and the program ends soon after the answer with the rows read so far stored.
TEST_F(host, ends_after_its_answer_when_closed_during_an_add_and_keeps_the_rows_read) {
    const std::wstring folder = many_wav_files();
    SetCurrentDirectoryW(folder.c_str());
    std::vector<std::wstring> each_file;
    for (int n = 0; n < 2000; ++n)
        each_file.push_back(format_wide(L"곡%04d.wav", n));
    const struct {
        const char* name;
        std::vector<std::wstring> arguments;
    } adds[] = {
        {"a folder", {folder}},
        {"a list file", {kit::temp_path(L"많은 곡.m3u8")}},
        {"many files", each_file},
    };
    // The rows of the add before stay until the add has given one of its own.
    int stored_before = 0;
    for (const auto& add : adds) {
        SCOPED_TRACE(add.name);
        auto player = kit::start_player(add.arguments, kit::started::launched);
        const HWND main = main_window();
        ASSERT_TRUE(kit::wait_until([&] { return kit::rows_shown_by(player) >= stored_before + 100; }, 30'000));
        EXPECT_EQ(kit::message_shown_by([&] { PostMessageW(main, WM_CLOSE, 0, 0); }),
                  L"현재 목록창에 리스트업 중입니다\n완료후 종료할 수 있습니다");
        const DWORD answered = GetTickCount();
        const bool ended = WaitForSingleObject(player.handle(), 30'000) == WAIT_OBJECT_0;
        const DWORD took = GetTickCount() - answered;
        std::printf("measured: %s: ended %lu ms after the answer\n", add.name, took);
        ASSERT_TRUE(ended) << "the program goes on after its box was answered";
        EXPECT_LT(took, 2000u);
        // The rows of the first files, in order, and not those of all.
        stored_before = rows_stored_of_a_cut_short_add();
    }
}

// The session ends while a folder is added, from the outermost loop or under the playlist's menu: the program ends
// within 2 s, and the rows read so far are stored, in order.
TEST_F(host, ends_with_the_session_during_an_add_and_keeps_the_rows_read) {
    const std::wstring folder = many_wav_files();
    // The rows of the add before stay until the add has given one of its own.
    int stored_before = 0;
    for (const bool under_a_menu : {false, true}) {
        SCOPED_TRACE(under_a_menu ? "under a menu" : "in the add");
        auto player = kit::start_player({folder}, kit::started::launched);
        const HWND main = main_window();
        ASSERT_TRUE(kit::wait_until([&] { return kit::rows_shown_by(player) >= stored_before + 100; }, 30'000));
        ends_with_the_session(player, main, under_a_menu, under_a_menu ? "under a menu" : "in the add");
        stored_before = rows_stored_of_a_cut_short_add();
    }
}

// A list named by its address is fetched from a server that never answers: a close says that the list is still being
// added and ends the program once answered, and the end of the session ends it; within 2 s each.
TEST_F(host, ends_while_it_fetches_a_list_from_a_server_that_never_answers) {
    kit::server silent([](kit::connection& client) {
        client.read_request();
        client.read_to_end();
    });
    for (const bool at_the_end_of_the_session : {false, true}) {
        const char* const case_name = at_the_end_of_the_session ? "at the end of the session" : "at a close";
        SCOPED_TRACE(case_name);
        const int fetches = silent.connection_count();
        auto player = kit::start_player({silent.url(L"/목록.m3u")}, kit::started::launched);
        const HWND main = main_window();
        ASSERT_TRUE(kit::wait_until([&] { return silent.connection_count() > fetches; }));
        DWORD asked = GetTickCount();
        if (at_the_end_of_the_session) {
            player.end_session();
        } else {
            EXPECT_EQ(kit::message_shown_by([&] { PostMessageW(main, WM_CLOSE, 0, 0); }),
                      L"현재 목록창에 리스트업 중입니다\n완료후 종료할 수 있습니다");
            asked = GetTickCount();
        }
        const bool ended = WaitForSingleObject(player.handle(), 2000) == WAIT_OBJECT_0;
        EXPECT_TRUE(ended) << "the program waits for the server";
        std::printf("measured: %s: ended %lu ms after it was asked\n", case_name, GetTickCount() - asked);
        if (ended) {
            EXPECT_EQ(player.exit_code(), 0u);
        }
    }
}

TEST_F(host, says_that_it_opens_no_secure_address_from_the_shell) {
    auto player = kit::start_player({L"https://127.0.0.1:1/live.mp3"});
    const HWND box = kit::wait_for_window(
        [](HWND window) { return kit::title_of(window) == L"VuMo Player" && GetDlgItem(window, 0xFFFF); });
    wchar_t said[500] = {};
    GetDlgItemTextW(box, 0xFFFF, said, std::size(said));
    EXPECT_EQ(std::wstring(said),
              L"보안 주소(https://)는 지원하지 않아 열지 못했습니다:\nhttps://127.0.0.1:1/live.mp3");
    PostMessageW(box, WM_COMMAND, IDOK, 0);
    EXPECT_EQ(quit(player), 0u);
}

TEST_F(host, the_settings_make_it_append_and_start_playing) {
    config_section(L"app").write_bool(L"shell", true);
    // Appended, the file is not played: its row shows that it is listed.
    auto first_run = kit::start_player({tone_file(L"a.wav", 500)}, kit::started::launched);
    main_window();
    EXPECT_EQ(kit::peak(speakers.next(1)), 0);
    ASSERT_TRUE(kit::wait_until([&] { return kit::rows_shown_by(first_run) == 1; }));
    EXPECT_EQ(quit(first_run), 0u);

    config_section(L"app").write_bool(L"auto_start", true);
    auto second_run = kit::start_player({tone_file(L"b.wav", 700)});
    EXPECT_TRUE(hears(500));
    EXPECT_EQ(quit(second_run), 0u);
    EXPECT_EQ(stored_names(), "a b");
}

TEST_F(host, has_saved_everything_when_it_lets_the_session_end) {
    auto player = kit::start_player({tone_file(L"a.wav", 500)});
    ASSERT_TRUE(hears(500));

    SendMessageW(FindWindowW(L"VuMo Player Host", nullptr), WM_ENDSESSION, true, ENDSESSION_LOGOFF);
    player.kill();

    EXPECT_EQ(stored_names(), "a");
}

// The session ends while a menu holds the player, and the user starts it again meanwhile: the old player ends by
// itself, and the new start waits for it instead of handing its file to it, then shows a window of its own and plays.
TEST_F(host, a_start_while_the_player_ends_waits_for_it_and_shows_a_window_of_its_own) {
    auto first = kit::start_player({tone_file(L"a.wav", 500)});
    const HWND first_main = main_window();
    ASSERT_TRUE(hears(500));
    open_the_library_menu(first_main);

    const DWORD ending = GetTickCount();
    first.end_session();
    auto second = kit::start_player({tone_file(L"b.wav", 700)}, kit::started::launched);
    const bool first_ended = WaitForSingleObject(first.handle(), 2000) == WAIT_OBJECT_0;
    EXPECT_TRUE(first_ended) << "the old player goes on after the end of the session";
    const auto own_window = [&] { return shows_its_main_window(second); };
    EXPECT_TRUE(kit::wait_until(own_window, 2000)) << "the new start shows no window";
    std::printf("measured: the old player ended and the new one showed its window %lu ms after the session's end\n",
                GetTickCount() - ending);
    if (!first_ended)
        return;
    EXPECT_TRUE(hears(700));
    EXPECT_EQ(quit(second), 0u);
}

// A start made while the player's exit is held in its saves, as on a disk that has stopped answering, waits for the old
// player to go, and then shows a window of its own and plays its file.
TEST_F(host, a_start_inside_a_slow_exit_waits_for_it_and_shows_a_window_of_its_own) {
    auto first = kit::start_player({tone_file(L"a.wav", 500)});
    const HWND first_main = main_window();
    ASSERT_TRUE(hears(500));
    unique_handle held(CreateEventW(nullptr, true, true, L"VuMo test: writes held"));
    PostMessageW(first_main, WM_CLOSE, 0, 0);
    ASSERT_TRUE(kit::wait_until([&] { return !IsWindow(first_main); }));
    auto second = kit::start_player({tone_file(L"b.wav", 700)}, kit::started::launched);
    const auto own_window = [&] { return shows_its_main_window(second); };
    // Longer than the bound below, so that a start that did not wait for the old player would show.
    EXPECT_FALSE(kit::wait_until([&] { return first.exit_code() || second.exit_code() || own_window(); }, 3000))
        << "the exit was not held, or the start did not wait for it";
    held.reset();
    ASSERT_EQ(WaitForSingleObject(first.handle(), 5000), WAIT_OBJECT_0) << "the old player goes on";
    const DWORD gone = GetTickCount();
    EXPECT_TRUE(kit::wait_until(own_window, 2000)) << "the new start shows no window";
    std::printf("measured: the new start showed its window %lu ms after the old player ended\n", GetTickCount() - gone);
    EXPECT_TRUE(hears(700));
    EXPECT_EQ(quit(second), 0u);
    EXPECT_EQ(stored_names(), "b");
}

// A start handed over while a menu holds the player waits for the menu to go. When the session ends first, it is not
// lost: a player of its own starts once the old one has gone, and plays its file.
TEST_F(host, a_start_handed_over_under_a_menu_gets_a_player_of_its_own_when_the_session_ends_first) {
    auto first = kit::start_player({tone_file(L"a.wav", 500)});
    const HWND first_main = main_window();
    ASSERT_TRUE(hears(500));
    open_the_library_menu(first_main);
    ASSERT_EQ(kit::start_player({tone_file(L"b.wav", 700)}).wait(), 0u) << "the start was not handed over";

    const DWORD ending = GetTickCount();
    first.end_session();
    ASSERT_EQ(WaitForSingleObject(first.handle(), 2000), WAIT_OBJECT_0) << "the old player goes on";
    HWND later_main = nullptr;
    DWORD later = 0;
    const auto own_window = [&] {
        later_main = FindWindowW(L"VuMoMainWindow", nullptr);
        GetWindowThreadProcessId(later_main, &later);
        return later_main && later != first.id() && IsWindowVisible(later_main);
    };
    ASSERT_TRUE(kit::wait_until(own_window, 4000)) << "the start that was handed over is lost";
    std::printf("measured: a player of its own showed its window %lu ms after the session's end\n",
                GetTickCount() - ending);
    const unique_handle later_player(OpenProcess(SYNCHRONIZE, false, later));
    EXPECT_TRUE(hears(700));
    PostMessageW(later_main, WM_CLOSE, 0, 0);
    EXPECT_EQ(WaitForSingleObject(later_player.get(), 5000), WAIT_OBJECT_0);
}

// A way in which the user or another program keeps the player's saves from their files while it runs. `apply` returns
// what it holds open, which is let go before `undo` gives the files back.
struct keeping_out {
    const char* name;
    std::function<std::vector<unique_handle>(const std::vector<std::wstring>&)> apply;
    std::function<void(const std::vector<std::wstring>&)> undo = [](const std::vector<std::wstring>&) {};
};

std::wstring aside(const std::wstring& file) {
    return file + L".aside";
}

const keeping_out ways_of_keeping_out[] = {
    {"read_only",
     [](const std::vector<std::wstring>& files) {
         for (const std::wstring& file : files)
             SetFileAttributesW(file.c_str(), FILE_ATTRIBUTE_READONLY);
         return std::vector<unique_handle>();
     },
     [](const std::vector<std::wstring>& files) {
         for (const std::wstring& file : files)
             SetFileAttributesW(file.c_str(), FILE_ATTRIBUTE_NORMAL);
     }},
    {"folder_in_its_place",
     [](const std::vector<std::wstring>& files) {
         for (const std::wstring& file : files) {
             MoveFileW(file.c_str(), aside(file).c_str());
             CreateDirectoryW(file.c_str(), nullptr);
         }
         return std::vector<unique_handle>();
     },
     [](const std::vector<std::wstring>& files) {
         for (const std::wstring& file : files) {
             RemoveDirectoryW(file.c_str());
             MoveFileW(aside(file).c_str(), file.c_str());
         }
     }},
    {"locked_by_another_program",
     [](const std::vector<std::wstring>& files) {
         std::vector<unique_handle> held;
         for (const std::wstring& file : files)
             held.emplace_back(
                 CreateFileW(file.c_str(), GENERIC_READ, 0, nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr));
         return held;
     }},
    // Every file of the player's disk, as the player's test library fills it (player_disk.cpp).
    {"full_disk",
     [](const std::vector<std::wstring>&) {
         std::vector<unique_handle> held;
         held.emplace_back(CreateEventW(nullptr, true, true, L"VuMo test: disk full"));
         return held;
     }},
};

// The full disk, with the window's own saves of the library and the lists made before the settings' writer takes any
// room, as a busy machine may order them.
const keeping_out full_disk_with_the_settings_last = {
    "full_disk_with_the_settings_last", [](const std::vector<std::wstring>&) {
        std::vector<unique_handle> held;
        for (const wchar_t* name : {L"VuMo test: disk full", L"VuMo test: settings last"})
            held.emplace_back(CreateEventW(nullptr, true, true, name));
        return held;
    }};

// Answers each box that the program shows until it ends, and gives their texts in order; the program must end within
// 2 s of the last answer, or of `since`.
std::vector<std::wstring> answered_until_it_ends(const kit::process& program, DWORD since, const char* case_name) {
    std::vector<std::wstring> said;
    for (DWORD last = since;;) {
        HWND box = nullptr;
        const auto ended_or_asks = [&] {
            if (program.exit_code())
                return true;
            for (HWND window : kit::visible_windows(program.id()))
                if (is_box_of(program, window))
                    box = window;
            return box != nullptr;
        };
        if (!kit::wait_until(ended_or_asks, 2000)) {
            ADD_FAILURE() << "the program goes on 2 s after the last answer";
            return said;
        }
        if (!box) {
            std::printf("measured: %s: ended %lu ms after the last answer\n", case_name, GetTickCount() - last);
            return said;
        }
        said.push_back(text_of_box(box));
        PostMessageW(box, WM_COMMAND, IDOK, 0);
        EXPECT_TRUE(kit::wait_until([&] { return !IsWindow(box); }));
        last = GetTickCount();
    }
}

// The texts of the boxes that the program shows as it starts, each answered, until no more come.
std::vector<std::wstring> said_as_it_starts(const kit::process& program) {
    std::vector<std::wstring> said;
    const auto box_shown = [&] {
        const std::vector<HWND> shown = kit::visible_windows(program.id());
        return std::ranges::any_of(shown, [&](HWND window) { return is_box_of(program, window); });
    };
    while (kit::wait_until(box_shown, 1500))
        said.push_back(said_by(program));
    return said;
}

// The names in the folder that a save leaves while it is under way.
std::vector<std::wstring> temporary_files_in(const std::wstring& folder) {
    std::vector<std::wstring> found;
    for (const std::wstring& name : kit::names_in(folder))
        if (name.starts_with(L"~") || name.ends_with(L".aside"))
            found.push_back(name);
    return found;
}

// The settings file kept from the exit in each way that the user or another program can: the exit names it, and the
// program ends once that is answered, with the file as it was.
TEST_F(host, names_the_settings_file_that_kept_out_a_change_and_leaves_it_whole) {
    const std::wstring file = kit::program_path(L"vumo_player.ini");
    for (const keeping_out& way : ways_of_keeping_out) {
        SCOPED_TRACE(way.name);
        EXPECT_EQ(quit(kit::start_player()), 0u);
        const std::string stored = kit::settings_file();

        auto player = kit::start_player();
        const HWND main = main_window();
        std::vector<unique_handle> held = way.apply({file});
        kit::activate(main);
        kit::press_key("m");
        kit::press_key("ctrl+a");
        ASSERT_TRUE(kit::wait_until([&] { return (GetWindowLongW(main, GWL_EXSTYLE) & WS_EX_TOPMOST) != 0; }));
        PostMessageW(main, WM_CLOSE, 0, 0);
        const auto said = answered_until_it_ends(player, GetTickCount(), way.name);
        EXPECT_THAT(said, testing::Contains(L"설정을 저장하지 못했습니다\n\n" + file));
        if (!player.exit_code())
            player.kill();

        held.clear();
        way.undo({file});
        EXPECT_EQ(kit::settings_file(), stored);
        EXPECT_THAT(temporary_files_in(kit::program_path(L"")), testing::IsEmpty());
    }
}

// The stored playlists and the library kept from the exit, or from the end of the session, in each way: the program
// names both, at once or at its next start, ends within 2 s, and leaves each file as it was.
TEST_F(host, names_the_lists_and_the_library_that_it_could_not_store_and_leaves_them_whole) {
    SetEnvironmentVariableW(L"VUMO_TEST_CHANGE_LIBRARY", L"1");
    const std::wstring library = kit::program_path(L"library\\library.xml");
    const std::vector<std::wstring> unstored = {
        L"라이브러리를 저장하지 못했습니다",
        L"재생 목록을 저장하지 못했습니다\n\n다음 재생 목록은 저장하지 못했습니다:\n\n기본 재생 목록"};
    std::vector<keeping_out> ways(std::begin(ways_of_keeping_out), std::end(ways_of_keeping_out));
    ways.push_back(full_disk_with_the_settings_last);
    for (const bool at_the_end_of_the_session : {false, true})
        for (const keeping_out& way : ways) {
            const std::string case_name =
                std::string(way.name) + (at_the_end_of_the_session ? " at the end of the session" : " at exit");
            SCOPED_TRACE(case_name);
            EXPECT_EQ(quit(kit::start_player({tone_file(L"a.wav", 500)})), 0u);
            std::vector<std::wstring> files = {library};
            for (const std::wstring& name : kit::names_in(kit::program_path(L"playlist")))
                files.push_back(kit::program_path(L"playlist\\" + name));
            ASSERT_EQ(files.size(), 2u);
            std::vector<std::string> stored;
            for (const std::wstring& file : files)
                stored.push_back(kit::read_file(file));

            auto player = kit::start_player({tone_file(L"b.wav", 700)});
            main_window();
            ASSERT_TRUE(hears(700));
            std::vector<unique_handle> held = way.apply(files);
            std::vector<std::wstring> said;
            if (at_the_end_of_the_session) {
                const DWORD ending = GetTickCount();
                player.end_session();
                const bool ended = WaitForSingleObject(player.handle(), 2000) == WAIT_OBJECT_0;
                EXPECT_TRUE(ended) << "the program goes on after the end of the session";
                std::printf("measured: %s: ended %lu ms after the session's end\n", case_name.c_str(),
                            GetTickCount() - ending);
                if (!ended)
                    player.kill();
            } else {
                PostMessageW(main_window(), WM_CLOSE, 0, 0);
                said = answered_until_it_ends(player, GetTickCount(), case_name.c_str());
                if (!player.exit_code())
                    player.kill();
            }
            held.clear();
            way.undo(files);
            if (at_the_end_of_the_session) {
                auto next = kit::start_player();
                main_window();
                said = said_as_it_starts(next);
                EXPECT_EQ(quit(next), 0u);
            }
            // On a full disk the settings are kept out too, and said after.
            EXPECT_THAT(said, testing::IsSupersetOf(unstored));
            if (said.size() >= 2) {
                EXPECT_EQ(std::vector(said.begin(), said.begin() + 2), unstored);
            }

            for (std::size_t index = 0; index < files.size(); ++index)
                EXPECT_EQ(kit::read_file(files[index]), stored[index]) << to_utf8(files[index]);
            for (const wchar_t* folder : {L"", L"playlist", L"library"})
                EXPECT_THAT(temporary_files_in(kit::program_path(folder)), testing::IsEmpty()) << to_utf8(folder);
        }
    SetEnvironmentVariableW(L"VUMO_TEST_CHANGE_LIBRARY", nullptr);
}

// Nobody answers a box once the session ends, so what could not be saved then is said at the next start, once, in the
// words that an Exit would have used; the player ends from its outermost loop and from under a menu alike.
TEST_F(host, says_at_the_next_start_what_it_could_not_save_as_the_session_ended) {
    const std::wstring settings = kit::program_path(L"vumo_player.ini");
    const auto set_read_only = [&](DWORD attributes) {
        SetFileAttributesW(settings.c_str(), attributes);
        for (const std::wstring& name : kit::names_in(kit::program_path(L"playlist")))
            SetFileAttributesW(kit::program_path(L"playlist\\" + name).c_str(), attributes);
    };
    const auto boxes_of = [](const kit::process& player) {
        return std::ranges::count_if(kit::visible_windows(player.id()),
                                     [&](HWND window) { return is_box_of(player, window); });
    };
    for (const bool under_a_menu : {false, true}) {
        SCOPED_TRACE(under_a_menu ? "under a menu" : "from the outermost loop");
        EXPECT_EQ(quit(kit::start_player({tone_file(L"a.wav", 500)})), 0u);
        set_read_only(FILE_ATTRIBUTE_READONLY);

        auto player = kit::start_player({tone_file(L"b.wav", 700)});
        const HWND main = main_window();
        ASSERT_TRUE(hears(700));
        kit::activate(main);
        kit::press_key("ctrl+a");
        ASSERT_TRUE(kit::wait_until([&] { return (GetWindowLongW(main, GWL_EXSTYLE) & WS_EX_TOPMOST) != 0; }));
        ends_with_the_session(player, main, under_a_menu, under_a_menu ? "under a menu" : "outermost");
        set_read_only(FILE_ATTRIBUTE_NORMAL);

        auto next = kit::start_player();
        main_window();
        EXPECT_EQ(said_by(next),
                  L"재생 목록을 저장하지 못했습니다\n\n다음 재생 목록은 저장하지 못했습니다:\n\n기본 재생 목록");
        EXPECT_EQ(said_by(next), L"설정을 저장하지 못했습니다\n\n" + settings);
        EXPECT_EQ(quit(next), 0u);

        auto later = kit::start_player({tone_file(L"c.wav", 900)});
        main_window();
        ASSERT_TRUE(hears(900));
        EXPECT_EQ(boxes_of(later), 0) << "the next start but one says it again";
        EXPECT_EQ(quit(later), 0u);
    }
}

// Saves that a kill cuts short, beside the settings and among the music: their temporary files stay behind.
CHILD_SCRIPT(saves_killed_midway) {
    file_replacement settings(kit::program_path(L"vumo_player.ini"));
    settings.write("[app]\r\n");
    file_replacement tag(kit::temp_path(L"음악\\곡.mp3"));
    tag.write("ID3");
    TerminateProcess(GetCurrentProcess(), 3);
}

TEST_F(host, clears_what_a_killed_save_left_at_its_next_start_and_nothing_else) {
    const std::wstring music = kit::temp_folder(L"음악");
    kit::write_file(music + L"\\곡.mp3", "audio");
    kit::write_file(music + L"\\~0badf00d.tmp", "another program's");
    EXPECT_EQ(kit::start_child(L"saves_killed_midway").wait(), 3u);
    const auto temporary = [](const std::wstring& folder) {
        std::vector<std::wstring> found;
        for (const std::wstring& name : kit::names_in(folder))
            if (name.starts_with(L"~") && name.ends_with(L".tmp"))
                found.push_back(name);
        return found;
    };
    ASSERT_EQ(temporary(music).size(), 2u) << "the kill left the tag's temporary file";
    ASSERT_EQ(temporary(kit::program_path(L"")).size(), 1u) << "the kill left the settings' temporary file";

    EXPECT_EQ(quit(kit::start_player()), 0u);

    EXPECT_EQ(kit::names_in(music), (std::vector<std::wstring>{L"~0badf00d.tmp", L"곡.mp3"}));
    EXPECT_EQ(kit::read_file(music + L"\\곡.mp3"), "audio");
    EXPECT_THAT(temporary(kit::program_path(L"")), testing::IsEmpty());
}

// The shell's libraries are large, and only a drag, a folder dialog or a first recording needs them. The 64-bit program
// binds them at its first call into them; the 32-bit one binds every system library as it loads (cmake/vumo.cmake).
#ifdef _WIN64
TEST_F(host, plays_without_loading_the_shell_whether_or_not_it_has_settings_yet) {
    for (const wchar_t* run : {L"first", L"later"}) {
        SCOPED_TRACE(testing::Message() << run);
        auto player = kit::start_player({tone_file(L"a.wav", 500)});
        ASSERT_TRUE(hears(500));
        EXPECT_THAT(libraries_of(player), testing::Contains(L"vumo_ui.dll"));
        EXPECT_THAT(libraries_of(player), testing::Not(testing::Contains(L"shell32.dll")));
        EXPECT_EQ(quit(player), 0u);
    }
    EXPECT_THAT(kit::settings_file(), testing::HasSubstr("record_folder="));
}
#endif

// Where a library asks to be loaded: its image base and size, from the headers of its file.
struct linked_place {
    std::uintptr_t base = 0;
    std::uintptr_t size = 0;
};

std::optional<linked_place> linked_place_of(const std::wstring& path) {
    unique_handle file = open_for_reading(path);
    char head[4096];
    DWORD read = 0;
    if (!file || !ReadFile(file.get(), head, sizeof head, &read, nullptr))
        return std::nullopt;
    byte_reader in(head, read);
    in.seek(0x3c);
    in.seek(in.u32_le());
    if (!in.skip_magic(std::string_view("PE\0\0", 4)))
        return std::nullopt;
    in.skip(20);
    const bool wide = in.u16_le() == 0x20b;
    linked_place place;
    if (wide) {
        in.skip(22);
        place.base = std::uintptr_t(in.u64_le());
    } else {
        in.skip(26);
        place.base = in.u32_le();
    }
    in.skip(24);
    place.size = in.u32_le();
    return in.ok() ? std::optional(place) : std::nullopt;
}

// A library loaded elsewhere than where it was linked is moved and patched by the loader at every start. Those of the
// program's folder must lie where they were linked, and over no library of the system that the start loads, which would
// then be moved instead; all but the compiler's own small runtime libraries, which are shipped at the compiler's bases,
// and this test's own plug-in.
TEST_F(host, loads_its_libraries_where_they_were_linked_and_over_none_of_the_system) {
    auto player = kit::start_player({tone_file(L"a.wav", 500)});
    ASSERT_TRUE(hears(500));
    std::vector<HMODULE> modules(512);
    DWORD bytes = 0;
    ASSERT_TRUE(EnumProcessModules(player.handle(), modules.data(), DWORD(modules.size() * sizeof(HMODULE)), &bytes));
    modules.resize(bytes / sizeof(HMODULE));

    struct library {
        std::wstring name;
        std::uintptr_t loaded;
        linked_place linked;
        bool ours;
    };
    const auto folder_of = [](std::wstring path) { return lower_case(path.substr(0, path.rfind(L'\\') + 1)); };
    wchar_t program[MAX_PATH] = {};
    GetModuleFileNameExW(player.handle(), nullptr, program, MAX_PATH);
    const std::vector<std::wstring> not_placed = {L"libgcc_s_seh-1.dll", L"libgcc_s_dw2-1.dll", L"libwinpthread-1.dll",
                                                  L"libssp-0.dll", L"test_player_disk.dll"};
    std::vector<library> libraries;
    for (HMODULE module : modules) {
        wchar_t path[MAX_PATH] = {};
        GetModuleFileNameExW(player.handle(), module, path, MAX_PATH);
        const std::wstring name = lower_case(std::wstring(path).substr(folder_of(path).size()));
        const auto linked = linked_place_of(path);
        ASSERT_TRUE(linked) << to_utf8(path);
        const bool ours = folder_of(path) == folder_of(program) && name.ends_with(L".dll") &&
                          std::ranges::find(not_placed, name) == not_placed.end();
        libraries.push_back({name, reinterpret_cast<std::uintptr_t>(module), *linked, ours});
    }
    EXPECT_GT(std::ranges::count(libraries, true, &library::ours), 30);

    std::vector<std::string> faults;
    for (const library& one : libraries) {
        if (one.ours && one.loaded != one.linked.base)
            faults.push_back(to_utf8(one.name) + " was moved");
        if (one.ours || one.loaded == one.linked.base)
            continue;
        for (const library& mine : libraries)
            if (mine.ours && mine.linked.base < one.linked.base + one.linked.size &&
                one.linked.base < mine.linked.base + mine.linked.size)
                faults.push_back(to_utf8(mine.name) + " lies over " + to_utf8(one.name));
    }
    EXPECT_THAT(faults, testing::IsEmpty());
    EXPECT_EQ(quit(player), 0u);
}

TEST_F(host, names_an_essential_library_that_is_missing) {
    ASSERT_TRUE(DeleteFileW(kit::program_path(L"vumo_playback.dll").c_str()));
    auto player = kit::start_player();

    HWND box = kit::wait_for_window(L"#32770");
    std::wstring text;
    for (HWND child = GetWindow(box, GW_CHILD); child; child = GetWindow(child, GW_HWNDNEXT))
        text += kit::title_of(child);
    EXPECT_THAT(text, testing::HasSubstr(L"vumo_playback.dll"));
    PostMessageW(box, WM_CLOSE, 0, 0);
    EXPECT_EQ(player.wait(), 1u);
}

} // namespace
