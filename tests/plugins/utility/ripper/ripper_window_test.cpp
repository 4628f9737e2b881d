/*
 * Drives the ripper's real window through its controls, against local stations that each test
 * scripts, and judges it by the status text, the files in the temporary folder and the time taken.
 * The fixture loads the libraries, show opens the window through the menu, and open fills in its
 * fields but does not start it. Where a command blocks in a dialog or a fetch, kit::meanwhile runs
 * a second function that acts while the first is still waiting. Several cases reuse one window
 * title, so a window has to be gone before the next is opened.
 */
#include "common/core/core.h"
#include "common/core/stop_signal.h"
#include "common/core/text.h"
#include "common/ui/window.h"
#include "contracts/event_def.h"
#include "contracts/event_handler.h"
#include "contracts/menu_group.h"
#include "contracts/module.h"
#include "plugins/utility/vumo_ripper/resource.h"
#include "shared/schedule/schedule_dialog.h"
#include "tests/kit/desktop.h"
#include "tests/kit/files.h"
#include "tests/kit/fixtures.h"
#include "tests/kit/icecast.h"
#include "tests/kit/imports.h"
#include "tests/kit/libraries.h"
#include "tests/kit/screenshot.h"
#include "tests/kit/server.h"
#include "tests/kit/tools.h"
#include "tests/kit/wait.h"
#include "tests/plugins/input/http/icy_block.h"

#include <gmock/gmock.h>

#include <commctrl.h>

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <ctime>
#include <optional>

namespace {

constexpr GUID all_saved_event_id = make_guid("{1D3F6B98-EAB7-4FED-B69E-9DA43A91130B}");
// Nothing here sets this back to zero, so the scheduled saving's wait for exactly 1 counts from
// the start of the process.
std::atomic<int> all_saved = 0;

class saved_counter : public static_component<event_handler> {
public:
    void on_event(event_type type, component* subject, int) override {
        // The type is tested first because the subject is taken for an event_def only under
        // event_type::event.
        if (type == event_type::event && *static_cast<event_def*>(subject)->get_id() == all_saved_event_id)
            ++all_saved;
    }
};
static_component_registrar<saved_counter> counter;

constexpr int url_box = IDC_URL, folder_box = IDC_FOLDER, name_edit = IDC_FILE_NAME, start_button = IDC_START,
              stop_button = IDC_STOP, status_text = IDC_STATUS, retry_box = IDC_RETRY, schedule_button = IDC_SCHEDULE;

// Encodes a tone without an ID3v2 tag or a Xing frame, so the bytes are audio frames alone and a
// saved file can be compared with them directly.
std::string raw_mp3(double seconds) {
    return kit::read_file(
        kit::fixtures::encoded(L"mp3", kit::tone(440, seconds), {"-id3v2_version", 0, "-write_xing", 0}));
}

class ripper_window : public testing::Test {
protected:
    // Both name and position are compared because the ripper has a second menu group of the same
    // name, at the playlist position.
    static HWND show() {
        for (auto group : components<menu_group>())
            if (group->get_name() == std::wstring_view(L"Ripper") &&
                group->get_menu_position() == menu_position::file_tools)
                group->execute(0, {});
        return kit::wait_for_window(L"음악방송 저장");
    }

    // Leaves the start button alone, so that a test can still set the retry box or choose another
    // command. Every window saves into the same temporary folder, which is why the tests can check
    // that one folder for leftovers.
    HWND open(const std::wstring& url, const std::wstring& name) {
        HWND window = show();
        kit::activate(window);
        SetWindowTextW(GetDlgItem(window, url_box), url.c_str());
        SetWindowTextW(GetDlgItem(window, folder_box), kit::temp_path(L"저장").c_str());
        SetWindowTextW(GetDlgItem(window, name_edit), name.c_str());
        return window;
    }

    static std::wstring status(HWND window) { return window_text(GetDlgItem(window, status_text)); }

    // With -xerror ffmpeg stops with a failing exit code at a decoding error, where it would
    // otherwise report the error and could still end with 0.
    static bool decodes(const std::wstring& file) {
        return kit::run({"ffmpeg", "-v", "error", "-xerror", "-i", file, "-f", "null", "-"}).exit_code == 0;
    }

    // A new fixture object is made for each test, so each one loads the libraries afresh and lets
    // them go at its end.
    kit::loaded_libraries libraries{kit::stage::started};
};

TEST_F(ripper_window, saves_a_real_icecast_station_with_a_cue_track_for_each_title) {
    kit::icecast server;
    server.broadcast(kit::fixtures::encoded(L"mp3", kit::tone(440, 4.0), {"-id3v2_version", 0, "-write_xing", 0}),
                     "/live.mp3", "mp3");
    server.set_title("/live.mp3", "First Song");
    HWND window = open(server.url("/live.mp3"), L"방송");
    kit::click(kit::centre_of(GetDlgItem(window, start_button)));
    ASSERT_TRUE(kit::wait_until([&] { return status(window).starts_with(L"저장 시간"); }));
    const std::wstring saved = kit::temp_path(L"저장\\방송.mp3");
    // The first title gets more than 40,000 bytes of sound before it changes, so that the two
    // tracks cannot start at the same place.
    ASSERT_TRUE(kit::wait_until([&] { return kit::exists(saved) && kit::read_file(saved).size() > 40'000; }));
    server.set_title("/live.mp3", "Don't Stop");
    // The size at the change is the base for the next wait: another 60,000 bytes give the new
    // title time to arrive in the stream and be followed by sound.
    const std::size_t at_change = kit::read_file(saved).size();
    ASSERT_TRUE(kit::wait_until([&] { return kit::read_file(saved).size() > at_change + 60'000; }));
    kit::screenshot(L"ripper_window", window);
    kit::click(kit::centre_of(GetDlgItem(window, stop_button)));
    ASSERT_TRUE(kit::wait_until([&] { return status(window).starts_with(L"저장 완료 : "); }));

    EXPECT_TRUE(decodes(saved));
    // The cue sheet is written in the ANSI code page and has to be converted before it is compared
    // with wide text.
    const std::wstring sheet = from_ansi(kit::read_file(kit::temp_path(L"저장\\방송.cue")));
    EXPECT_THAT(sheet, testing::HasSubstr(L"  TRACK 01 AUDIO\r\n    TITLE \"First Song\"\r\n    INDEX 01 00:00:00"));
    // Only the first track's index is checked, since the second depends on when the new title
    // reached the ripper.
    EXPECT_THAT(sheet, testing::HasSubstr(L"  TRACK 02 AUDIO\r\n    TITLE \"Don't Stop\""));
    // The station repeats its current title in the stream, and a repeat must not begin another
    // track.
    EXPECT_EQ(sheet.find(L"TRACK 03"), std::wstring::npos);
    wchar_t first[512] = {};
    // CB_GETLBTEXT is told no buffer size, so the address has to fit into 511 characters and the
    // terminator.
    SendMessageW(GetDlgItem(window, url_box), CB_GETLBTEXT, 0, reinterpret_cast<LPARAM>(first));
    EXPECT_EQ(std::wstring(first), server.url("/live.mp3")) << "the address is first in the recent list";
}

TEST_F(ripper_window, a_dropped_connection_goes_on_in_a_new_file) {
    const std::string audio = raw_mp3(1.0);
    // The handler returns after one second of sound, which ends the connection. The retry gets the
    // same stream again, so both files are expected to hold the same bytes.
    kit::server station([&](kit::connection& client) {
        client.read_request();
        std::string stream = "ICY 200 OK\r\nicy-metaint:1000\r\nContent-Type: audio/mpeg\r\n\r\n";
        // Each piece is followed by a title block, as icy-metaint announces. When the last piece
        // is shorter than 1000 bytes, its block comes while the client still expects sound, and
        // the comparison with audio below then also shows that such bytes stay out of the file.
        for (std::size_t at = 0; at < audio.size(); at += 1000)
            stream += audio.substr(at, 1000) + icy_block("StreamTitle='Song';");
        client.send(stream);
    });
    HWND window = open(station.url(L"/live"), L"끊김");
    // BM_SETCHECK changes the box without sending the window a BN_CLICKED.
    SendMessageW(GetDlgItem(window, retry_box), BM_SETCHECK, BST_CHECKED, 0);
    kit::click(kit::centre_of(GetDlgItem(window, start_button)));
    const std::wstring second = kit::temp_path(L"저장\\끊김(1).mp3");
    // The second file's cue sheet shows that the retry has connected and begun a file of its own.
    // Stopping earlier could leave only the first.
    ASSERT_TRUE(kit::wait_until([&] { return kit::exists(kit::temp_path(L"저장\\끊김(1).cue")); }));
    kit::click(kit::centre_of(GetDlgItem(window, stop_button)));
    ASSERT_TRUE(kit::wait_until([&] { return status(window).starts_with(L"저장 완료 : "); }));
    for (const std::wstring& file : {kit::temp_path(L"저장\\끊김.mp3"), second}) {
        EXPECT_EQ(kit::read_file(file), audio);
        EXPECT_TRUE(decodes(file));
    }
}

TEST_F(ripper_window, refuses_what_it_cannot_save_and_fails_without_retry) {
    HWND window = open(L"ftp://127.0.0.1/", L"x");
    std::wstring complaint;
    // The start command does not return while its message box is open, so the box has to be found
    // and answered by the second function.
    kit::meanwhile([&] { SendMessageW(window, WM_COMMAND, MAKEWPARAM(start_button, BN_CLICKED), 0); },
                   [&] {
                       const HWND box = kit::wait_for_window(
                           [](HWND each) { return kit::title_of(each) == L"VuMo Player" && GetDlgItem(each, 0xFFFF); });
                       complaint = window_text(GetDlgItem(box, 0xFFFF));
                       PostMessageW(box, WM_COMMAND, IDOK, 0);
                   });
    EXPECT_EQ(complaint, L"지원하지 않는 프로토콜입니다.(HTTP 지원)");

    // Nothing listens on a free port, so the connection is refused. With retry off, that one
    // failure ends the saving.
    SetWindowTextW(GetDlgItem(window, url_box),
                   (L"http://127.0.0.1:" + std::to_wstring(kit::free_port()) + L"/").c_str());
    SendMessageW(GetDlgItem(window, retry_box), BM_SETCHECK, BST_UNCHECKED, 0);
    SendMessageW(window, WM_COMMAND, MAKEWPARAM(start_button, BN_CLICKED), 0);
    ASSERT_TRUE(kit::wait_until([&] { return status(window) == L"접속 실패"; }));
    // The start button is back once the saving has ended, and the next part starts again in this
    // same window.
    EXPECT_TRUE(IsWindowVisible(GetDlgItem(window, start_button)));

    kit::server noise([](kit::connection& client) {
        client.read_request();
        // The explicit length of 10 is needed because the bytes contain a zero, at which a plain C
        // string would end. The closing blank line lets a reader looking for the end of a head
        // find one.
        client.send(std::string("\xF3\x07\x9C\x00\x41\xFE\r\n\r\n", 10) + std::string(3000, '\x5A'));
    });
    SetWindowTextW(GetDlgItem(window, url_box), noise.url(L"/live").c_str());
    SendMessageW(window, WM_COMMAND, MAKEWPARAM(start_button, BN_CLICKED), 0);
    ASSERT_TRUE(kit::wait_until([&] { return status(window) == L"접속 실패: 방송 서버의 응답이 아닙니다"; }));
    EXPECT_EQ(kit::names_in(kit::temp_path(L"저장")), std::vector<std::wstring>{});
}

// A station that sends the ripper on to a secure address, which it cannot reach, with or without retry: it says so,
// and saves nothing.
TEST_F(ripper_window, says_that_it_saves_no_secure_address) {
    kit::server redirect([](kit::connection& client) {
        client.read_request();
        client.send("HTTP/1.0 302 Found\r\nLocation: https://127.0.0.1:1/live\r\n\r\n");
    });
    for (const bool retry : {false, true}) {
        SCOPED_TRACE(retry ? "with retry" : "without retry");
        HWND window = open(redirect.url(L"/live"), L"보안");
        SendMessageW(GetDlgItem(window, retry_box), BM_SETCHECK, retry ? BST_CHECKED : BST_UNCHECKED, 0);
        SendMessageW(window, WM_COMMAND, MAKEWPARAM(start_button, BN_CLICKED), 0);
        // An EXPECT rather than an ASSERT, so that after a failure the steps below still stop the
        // saving and close the window before the next case.
        EXPECT_TRUE(kit::wait_until([&] { return status(window) == L"보안 주소(https://)는 지원하지 않습니다"; }, 8000))
            << to_utf8(status(window));
        EXPECT_TRUE(IsWindowVisible(GetDlgItem(window, start_button))) << "the saving goes on";
        if (IsWindowVisible(GetDlgItem(window, stop_button)))
            SendMessageW(window, WM_COMMAND, MAKEWPARAM(stop_button, BN_CLICKED), 0);
        EXPECT_EQ(kit::names_in(kit::temp_path(L"저장")), std::vector<std::wstring>{});
        PostMessageW(window, WM_CLOSE, 0, 0);
        // The next open looks the window up by its title and could find this one if it were still
        // there.
        ASSERT_TRUE(kit::wait_until([&] { return !IsWindow(window); }));
    }
}

// A stop after connections that saved nothing says so and why, rather than "저장 완료", and leaves no empty file.
TEST_F(ripper_window, a_stop_that_saved_nothing_says_why_and_leaves_no_file) {
    // Sends a valid head and then ends the connection without a byte of sound.
    kit::server silent([](kit::connection& client) {
        client.read_request();
        client.send("ICY 200 OK\r\nContent-Type: audio/mpeg\r\n\r\n");
    });
    // Bytes that are no answer of a web or radio server, with line ends among them.
    kit::server noise([](kit::connection& client) {
        client.read_request();
        std::string bytes;
        // A small generator with a fixed seed makes the same bytes in each run; unsigned
        // arithmetic wraps at 32 bits. From 7 the first step gives 3429651764, which shifted right
        // by 16 is 52332, and its low byte 0x6C is the first one sent.
        for (unsigned seed = 7; bytes.size() < 3000;)
            bytes += static_cast<char>((seed = seed * 1103515245 + 12345) >> 16);
        // The blank line in the middle makes sure that a head seems to end somewhere, whatever the
        // generator gave.
        client.send(bytes.substr(0, 1500) + "\r\n\r\n" + bytes.substr(1500));
    });
    const struct {
        std::wstring url;
        const wchar_t* why;
    } stations[] = {
        {L"http://127.0.0.1:" + std::to_wstring(kit::free_port()) + L"/x", L"방송에 접속하지 못했습니다"},
        {silent.url(L"/live"), L"방송에서 받은 소리가 없습니다"},
        {noise.url(L"/live"), L"방송 서버의 응답이 아닙니다"},
    };
    for (const auto& station : stations) {
        HWND window = open(station.url, L"빈 방송");
        SendMessageW(GetDlgItem(window, retry_box), BM_SETCHECK, BST_CHECKED, 0);
        SendMessageW(window, WM_COMMAND, MAKEWPARAM(start_button, BN_CLICKED), 0);
        // This status shows that at least one connection has already ended without a file, so the
        // stop has a reason to report.
        ASSERT_TRUE(kit::wait_until([&] { return status(window) == L"재접속 중입니다"; }));
        SendMessageW(window, WM_COMMAND, MAKEWPARAM(stop_button, BN_CLICKED), 0);
        // Read without waiting: the stop command has to put its final words in place before it
        // returns.
        EXPECT_EQ(status(window), std::wstring(L"저장한 파일이 없습니다: ") + station.why);
        EXPECT_EQ(kit::names_in(kit::temp_path(L"저장")), std::vector<std::wstring>{}) << station.why;
        PostMessageW(window, WM_CLOSE, 0, 0);
        ASSERT_TRUE(kit::wait_until([&] { return !IsWindow(window); }));
    }
    // Shows that the silent station was really asked, and that its message did not come from a
    // failed connection.
    EXPECT_GT(silent.connection_count(), 0);
}

// A station that sends zeros or noise under the name of MPEG audio, at the pace of 128 kbit/s and with a metadata block
// after each 1600 bytes: the saving ends by itself, in the player's words, and leaves no file.
TEST_F(ripper_window, ends_a_station_that_sends_no_audio_of_its_type_and_says_so) {
    // The same generator as above, run up to 1 MiB.
    std::string noise;
    for (unsigned seed = 7; noise.size() < (1 << 20);)
        noise += static_cast<char>((seed = seed * 1103515245 + 12345) >> 16);
    for (const std::string& junk : {std::string(1 << 20, '\0'), noise}) {
        kit::server station([&](kit::connection& client) {
            client.read_request();
            client.send("ICY 200 OK\r\nicy-metaint:1600\r\nContent-Type: audio/mpeg\r\n\r\n");
            // The comma runs the pause first and then tests the send, so the loop ends when the
            // client has gone. The added zero byte is an empty metadata block. One MiB holds 655
            // full pieces, over 65 s at this pace, so the 30 s wait below ends before the junk
            // would start over.
            for (std::size_t at = 0; Sleep(100), client.send(junk.substr(at % junk.size(), 1600) + '\0'); at += 1600) {
            }
        });
        HWND window = open(station.url(L"/live"), L"잡음");
        SendMessageW(GetDlgItem(window, retry_box), BM_SETCHECK, BST_CHECKED, 0);
        // Unsigned subtraction keeps the later difference right even if the tick count wraps: from
        // 0xFFFFFF00 to 0x100 is 512 ms.
        const DWORD start = GetTickCount();
        SendMessageW(window, WM_COMMAND, MAKEWPARAM(start_button, BN_CLICKED), 0);

        const std::wstring said = L"저장한 파일이 없습니다: 지원하지 않는 형식이거나 손상된 스트림입니다";
        EXPECT_TRUE(kit::wait_until([&] { return status(window) == said; }, 30'000)) << to_utf8(status(window));
        const double seconds = (GetTickCount() - start) / 1000.0;
        std::printf("measured: the saving ended after %.1f s\n", seconds);
        // Some four seconds of the station's bytes, with room for a loaded machine.
        EXPECT_LT(seconds, 12);
        // Retry is checked here, so a second connection would be made if this ending were treated
        // like a dropped one.
        EXPECT_EQ(station.connection_count(), 1) << "a station without audio is not asked again";
        EXPECT_EQ(kit::names_in(kit::temp_path(L"저장")), std::vector<std::wstring>{});
        PostMessageW(window, WM_CLOSE, 0, 0);
        ASSERT_TRUE(kit::wait_until([&] { return !IsWindow(window); }));
    }
}

// Stations that keep a connection waiting: one that never answers, one that sends half a head and then nothing. The
// window answers meanwhile, and a stop, a close and the program's exit give the connection up at once and leave no
// file. The exit comes last, since it cannot be undone.
TEST_F(ripper_window, answers_while_a_station_keeps_it_connecting_and_gives_the_connection_up_at_once) {
    // Reading to the end holds the connection open until the client gives it up, so the ending can
    // come only from the window's side.
    kit::server mute([](kit::connection& client) {
        client.read_request();
        client.read_to_end();
    });
    kit::server half_head([](kit::connection& client) {
        client.read_request();
        // The blank line that would end the head is left out, so the client goes on waiting for
        // the rest of it.
        client.send("ICY 200 OK\r\nContent-Type: audio/mpeg\r\n");
        client.read_to_end();
    });
    enum class ending { stop, close, exit };
    const struct {
        // A reference, so that the cases sharing a station also share its connection count.
        const kit::server& station;
        ending end;
        const char* what;
    } cases[] = {
        {mute, ending::stop, "stop, no answer"},
        {half_head, ending::stop, "stop, half a head"},
        {half_head, ending::close, "close, half a head"},
        {mute, ending::exit, "exit, no answer"},
    };
    for (const auto& each : cases) {
        SCOPED_TRACE(each.what);
        HWND window = open(each.station.url(L"/live"), L"대기");
        // The mute station serves both the first and the last case, so a new connection is told by
        // a rise over this count, not by the count itself.
        const int connections = each.station.connection_count();
        SendMessageW(window, WM_COMMAND, MAKEWPARAM(start_button, BN_CLICKED), 0);
        // Set by the second function and polled by the first, which keeps waiting until the
        // watching is over.
        std::atomic<bool> watched = false;
        // The second function reports through these variables; an ASSERT inside it would leave
        // only that function and not the test.
        bool connected = false, answered = true;
        DWORD slowest = 0;
        kit::meanwhile([&] { (void)kit::wait_until([&] { return watched.load(); }, 30'000); },
                       [&] {
                           connected = kit::wait_until([&] { return each.station.connection_count() > connections; });
                           // Asks the window for 1.5 s, every 50 ms, and gives up at the first
                           // question that goes unanswered.
                           for (const DWORD start = GetTickCount(); answered && GetTickCount() - start < 1500;) {
                               const DWORD asked = GetTickCount();
                               DWORD_PTR result;
                               // WM_NULL does nothing in the window, so an answer shows just that
                               // its thread is taking messages. A return of zero means no answer
                               // within 2 s.
                               answered = SendMessageTimeoutW(window, WM_NULL, 0, 0, SMTO_NORMAL, 2000, &result);
                               slowest = std::max(slowest, GetTickCount() - asked);
                               Sleep(50);
                           }
                           watched = true;
                       });
        ASSERT_TRUE(connected);
        EXPECT_TRUE(answered) << "the window took no message for 2 s while it connected";

        const DWORD ending_at = GetTickCount();
        if (each.end == ending::stop) {
            SendMessageW(window, WM_COMMAND, MAKEWPARAM(stop_button, BN_CLICKED), 0);
            // Half a head counts as no sound too, so both stations give the same reason.
            EXPECT_EQ(status(window), L"저장한 파일이 없습니다: 방송에서 받은 소리가 없습니다");
        } else {
            if (each.end == ending::exit)
                stop_signal::close_program();
            DestroyWindow(window); // as the program's close takes its owned windows away
        }
        const DWORD ending_took = GetTickCount() - ending_at;
        std::printf("measured (%s): slowest answer while connecting %lu ms, the %s took %lu ms\n", each.what, slowest,
                    each.end == ending::stop ? "stop" : "close", ending_took);
        EXPECT_LT(ending_took, 2000u);
        // After a stop the window is still there and would be found by the next open.
        if (IsWindow(window))
            DestroyWindow(window);
        // Gives work that ends late a moment to leave a file behind before the folder is checked.
        kit::pump_for(300);
        EXPECT_EQ(kit::names_in(kit::temp_path(L"저장")), std::vector<std::wstring>{});
    }
}

// Start and the schedule button fetch a list address while the window takes its messages. A close that comes
// meanwhile ends the command once the list has come, without touching the window: no complaint, no dialog.
TEST_F(ripper_window, a_close_while_a_list_address_is_fetched_ends_the_command) {
    // Declared before the server that uses it, so that it outlives the server. It holds the list
    // back until the window has gone.
    std::atomic<bool> release = false;
    kit::server lists(kit::sends_a_station_list_once(release));
    for (const int command : {start_button, schedule_button}) {
        SCOPED_TRACE(command);
        release = false;
        const HWND window = open(lists.url(L"/station.pls"), L"목록");
        // The server is shared by both commands, so the second one's request is told by a rise
        // over this count.
        const int asked = lists.connection_count();
        std::atomic<bool> returned = false;
        std::vector<std::wstring> shown;
        kit::meanwhile(
            [&] {
                SendMessageW(window, WM_COMMAND, MAKEWPARAM(command, BN_CLICKED), 0);
                returned = true;
            },
            [&] {
                // The close must fall within the fetch, so it waits until the request has reached
                // the server.
                ASSERT_TRUE(kit::wait_until([&] { return lists.connection_count() > asked; }));
                PostMessageW(window, WM_CLOSE, 0, 0);
                ASSERT_TRUE(kit::wait_until([&] { return !IsWindow(window); }));
                // Set only after the window has gone, so the command resumes with a list in hand
                // and no window.
                release = true;
                ASSERT_TRUE(kit::wait_until([&] {
                    // Notes whatever window appears and dismisses it at once, since a dialog left
                    // open would keep the command from returning and hang the test. IDCANCEL
                    // answers dialogs and WM_CLOSE takes other windows.
                    for (HWND each : kit::visible_windows(GetCurrentProcessId())) {
                        shown.push_back(kit::title_of(each) + L": " + window_text(GetDlgItem(each, 0xFFFF)));
                        PostMessageW(each, WM_COMMAND, IDCANCEL, 0);
                        PostMessageW(each, WM_CLOSE, 0, 0);
                    }
                    return returned.load();
                }));
            });
        EXPECT_EQ(shown, std::vector<std::wstring>{});
    }
}

// The station's host name takes long to look up: the window answers meanwhile, and Stop gives the connection up at
// once rather than wait for the look-up.
TEST_F(ripper_window, a_stop_does_not_wait_for_the_look_up_of_the_station) {
    // Replaces the ripper's own import of getaddrinfo, so that its look-ups last until
    // lookups_may_end is set.
    kit::replace_import(L"vumo_ripper.dll", L"ws2_32.dll", "getaddrinfo", reinterpret_cast<void*>(kit::slow_lookup));
    const HWND window = open(L"http://slow.example/live", L"이름");
    SendMessageW(window, WM_COMMAND, MAKEWPARAM(start_button, BN_CLICKED), 0);
    // Without this wait the stop could come before the look-up had begun and would show nothing
    // about it.
    ASSERT_TRUE(kit::wait_until([] { return kit::lookups_begun > 0; }));
    DWORD_PTR result;
    EXPECT_TRUE(SendMessageTimeoutW(window, WM_NULL, 0, 0, SMTO_NORMAL, 2000, &result));

    const DWORD stopping = GetTickCount();
    SendMessageW(window, WM_COMMAND, MAKEWPARAM(stop_button, BN_CLICKED), 0);
    const DWORD took = GetTickCount() - stopping;
    std::printf("measured: the stop took %lu ms\n", took);
    EXPECT_LT(took, 2000u) << "the stop waited for the look-up";
    EXPECT_TRUE(IsWindowVisible(GetDlgItem(window, start_button)));
    // Set only after the checks: released earlier, the look-up could end by itself and hide a stop
    // that waits for it.
    kit::lookups_may_end = true;
}

TEST_F(ripper_window, a_scheduled_saving_opens_its_window_at_its_start_and_ends_at_its_end) {
    const std::string audio = raw_mp3(1.0);
    kit::server station([&](kit::connection& client) {
        client.read_request();
        client.send("ICY 200 OK\r\nContent-Type: audio/mpeg\r\n\r\n" + audio);
        // Holds the connection open after one second of sound, so that the schedule ends the
        // saving and not the station.
        client.read_to_end();
    });
    HWND window = open(station.url(L"/live"), L"예약");
    const std::time_t now = std::time(nullptr);
    // The dialog takes whole minutes, so the start is the next full one, or the one after if fewer
    // than 10 s remain. At 20 s past, that is 40 s ahead; at 55 s past, 5 + 60 = 65 s. The start
    // is thus 10 to 69 s away, which leaves time to fill in the dialog.
    const std::time_t start = now + 60 - now % 60 + (now % 60 > 50 ? 60 : 0), end = start + 60;
    // The day too, since the next minute may be of tomorrow.
    auto set_time = [](HWND dialog, int date, int hour, int minute, std::time_t moment) {
        std::tm local{};
        localtime_s(&local, &moment);
        const SYSTEMTIME day{
            .wYear = WORD(local.tm_year + 1900), .wMonth = WORD(local.tm_mon + 1), .wDay = WORD(local.tm_mday)};
        SendDlgItemMessageW(dialog, date, DTM_SETSYSTEMTIME, GDT_VALID, reinterpret_cast<LPARAM>(&day));
        SetDlgItemInt(dialog, hour, local.tm_hour, FALSE);
        SetDlgItemInt(dialog, minute, local.tm_min, FALSE);
    };
    std::vector<std::wstring> complaints;
    kit::meanwhile(
        [&] { SendMessageW(window, WM_COMMAND, MAKEWPARAM(IDC_SCHEDULE, BN_CLICKED), 0); },
        [&] {
            const HWND dialog = kit::wait_for_window(L"방송 저장 예약");
            kit::screenshot(L"ripper_schedule_dialog", dialog);
            auto confirm = [&] {
                // Posted rather than sent, because a complaint opens a message box, and a sent
                // message would not return until it was closed.
                PostMessageW(dialog, WM_COMMAND, MAKEWPARAM(schedule_dialog::ok_button, BN_CLICKED), 0);
                HWND box = nullptr;
                (void)kit::wait_until(
                    [&] { return (box = kit::shown_box(GetCurrentProcessId())) || !IsWindow(dialog); }, 3000);
                // No box means that the dialog accepted the times and closed. Otherwise the box
                // has to be gone before the next attempt, which would take it for a new complaint.
                if (box) {
                    complaints.push_back(window_text(GetDlgItem(box, 0xFFFF)));
                    PostMessageW(box, WM_COMMAND, IDOK, 0);
                    (void)kit::wait_until([&] { return !IsWindow(box); });
                }
            };
            // Three attempts: a start one minute ago, then a good start with an end equal to it,
            // then an end one minute later. The first two each bring one complaint, in the order
            // checked below.
            set_time(dialog, schedule_dialog::start_date, schedule_dialog::start_hour, schedule_dialog::start_minute,
                     now - 60);
            confirm();
            set_time(dialog, schedule_dialog::start_date, schedule_dialog::start_hour, schedule_dialog::start_minute,
                     start);
            set_time(dialog, schedule_dialog::end_date, schedule_dialog::end_hour, schedule_dialog::end_minute, start);
            confirm();
            set_time(dialog, schedule_dialog::end_date, schedule_dialog::end_hour, schedule_dialog::end_minute, end);
            confirm();
        });
    EXPECT_EQ(complaints, (std::vector<std::wstring>{L"시작 시간이 현재 시간 보다 커야 합니다.",
                                                     L"종료 시간이 시작 시간 보다 커야 합니다."}));
    menu_group* menu = nullptr;
    for (auto group : components<menu_group>())
        if (group->get_name() == std::wstring_view(L"Ripper") && group->get_menu_position() == menu_position::playlist)
            menu = group.release();
    // The scheduled saving is the third entry, at index 2. Once it has ended the menu is expected
    // to shrink to one.
    ASSERT_EQ(menu->get_count(), 3);
    const wchar_t* caption = nullptr;
    menu->get_caption(2, &caption);
    EXPECT_EQ(std::wstring(caption), L"음악방송 저장|" + station.url(L"/live") + L" - 예약 [대기중]");

    PostMessageW(window, WM_CLOSE, 0, 0); // the entry stays, and opens a window of its own
    ASSERT_TRUE(kit::wait_until([&] { return !IsWindow(window); }));
    HWND scheduled = nullptr;
    ASSERT_TRUE(kit::wait_until(
        [&] {
            // The scheduled window is titled with the file name and not with the usual caption,
            // which tells it from the window closed above.
            for (HWND each : kit::visible_windows(GetCurrentProcessId()))
                if (kit::title_of(each) == L"예약")
                    scheduled = each;
            return scheduled && status(scheduled).starts_with(L"저장 시간");
        },
        150'000));
    EXPECT_GE(std::time(nullptr), start);
    // A minimised window still counts as visible, which is why the search above finds it.
    EXPECT_TRUE(IsIconic(scheduled));
    // The saving lasts one minute, so 90 s leaves half a minute to spare.
    ASSERT_TRUE(kit::wait_until([&] { return status(scheduled).starts_with(L"저장 완료 : "); }, 90'000));
    EXPECT_GE(std::time(nullptr), end);
    // The event may come after the status text has changed, so it is waited for.
    EXPECT_TRUE(kit::wait_until([] { return all_saved == 1; }));
    EXPECT_EQ(menu->get_count(), 1);
    EXPECT_EQ(kit::read_file(kit::temp_path(L"저장\\예약.mp3")), audio);
}

} // namespace

TEST_F(ripper_window, a_close_keeps_the_settings_file_byte_for_byte) {
    kit::store_settings(L"vumo_ripper.dll", L"url00=http://127.0.0.1:1/a\nurl01=http://127.0.0.1:1/b\n"
                                            L"url=http://127.0.0.1:1/a\nfolder00=C:\\저장\nfolder=C:\\저장");
    // Read back after storing, so that the comparison is with the file as it stands on disk and
    // not with the text passed in.
    const std::string before = kit::settings_file();

    // Opened by show and not by open, which would change the fields and so give the close
    // something new to store.
    const HWND window = show();
    PostMessageW(window, WM_CLOSE, 0, 0);
    ASSERT_TRUE(kit::wait_until([&] { return !IsWindow(window); }));

    EXPECT_EQ(kit::settings_file(), before);
}

// The folder browser belongs to the window: a close that arrives while it is open takes both away, and the command
// that opened the browser ends without a folder and without touching the window.
TEST_F(ripper_window, closes_with_its_folder_browser_open) {
    const HWND window = open(L"http://127.0.0.1:1/radio", L"저장");
    HWND browser = nullptr;
    // The bare identifier has a zero high word, which is the value of BN_CLICKED.
    kit::meanwhile([&] { SendMessageW(window, WM_COMMAND, IDC_CHOOSE_FOLDER, 0); },
                   [&] {
                       // Found by its owner and by the system's dialog class #32770, so the
                       // browser's title does not matter.
                       browser = kit::wait_for_window([&](HWND shown) {
                           return GetWindow(shown, GW_OWNER) == window && kit::class_of(shown) == L"#32770";
                       });
                       PostMessageW(window, WM_CLOSE, 0, 0);
                       ASSERT_TRUE(kit::wait_until([&] { return !IsWindow(window); }));
                   });
    EXPECT_FALSE(IsWindow(browser));
    // Also catches a complaint that the command might show after the window has gone.
    EXPECT_EQ(kit::visible_windows(GetCurrentProcessId()).size(), 0u);
}

// Windows whose stations are still being looked up as the program closes: the windows go at once, the exit waits
// for the look-ups once and briefly, and the connections that outlive it keep their library until they have ended.
TEST(ripper_exit, does_not_wait_for_each_station_being_looked_up_and_outlives_the_unloading) {
    // Held in an optional so that reset can unload the libraries in the middle of the test, with
    // the look-ups still running.
    std::optional<kit::loaded_libraries> libraries(std::in_place, kit::stage::started);
    kit::replace_import(L"vumo_ripper.dll", L"ws2_32.dll", "getaddrinfo", reinterpret_cast<void*>(kit::slow_lookup));
    constexpr int windows = 3;
    std::vector<HWND> opened;
    for (int each = 0; each < windows; ++each) {
        for (auto group : components<menu_group>())
            if (group->get_name() == std::wstring_view(L"Ripper") &&
                group->get_menu_position() == menu_position::file_tools)
                group->execute(0, {});
        const HWND window = kit::wait_for_window([&](HWND shown) {
            // All the windows share one title, so those already opened are left out; otherwise the
            // first could be returned again.
            return kit::title_of(shown) == L"음악방송 저장" && std::ranges::count(opened, shown) == 0;
        });
        opened.push_back(window);
        SetWindowTextW(GetDlgItem(window, url_box), L"http://slow.example/live");
        SetWindowTextW(GetDlgItem(window, folder_box), kit::temp_path(L"저장").c_str());
        SetWindowTextW(GetDlgItem(window, name_edit), (L"방송" + std::to_wstring(each)).c_str());
        SendMessageW(window, WM_COMMAND, MAKEWPARAM(start_button, BN_CLICKED), 0);
    }
    // Each of the three connections must be inside its look-up before the exit begins, or the exit
    // would have fewer to wait for.
    ASSERT_TRUE(kit::wait_until([] { return kit::lookups_begun == windows; }));

    const DWORD closing = GetTickCount();
    stop_signal::close_program();
    for (HWND window : opened)
        DestroyWindow(window); // as the main window takes its owned windows with it
    const DWORD windows_took = GetTickCount() - closing;
    // The unloading is part of the measured exit. The limit of 2 s covers all three look-ups
    // together, so a wait for each in turn would add up against it.
    libraries.reset();
    const DWORD exit_took = GetTickCount() - closing;
    std::printf("measured: the windows went in %lu ms, and the exit took %lu ms\n", windows_took, exit_took);
    EXPECT_LT(exit_took, 2000u);
    // GetModuleHandleW adds no reference, so asking does not itself keep the library loaded.
    EXPECT_TRUE(GetModuleHandleW(L"vumo_ripper.dll")) << "the connections still looking up keep their library";

    // Once the look-ups end, the connections must let go of the library, and the handle becomes
    // null.
    kit::lookups_may_end = true;
    EXPECT_TRUE(kit::wait_until([] { return GetModuleHandleW(L"vumo_ripper.dll") == nullptr; }));
    EXPECT_EQ(kit::names_in(kit::temp_path(L"저장")), std::vector<std::wstring>{});
}
