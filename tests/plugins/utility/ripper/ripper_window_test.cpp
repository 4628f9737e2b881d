#include "common/core/core.h"
#include "common/core/text.h"
#include "common/ui/window.h"
#include "contracts/menu_group.h"
#include "tests/kit/desktop.h"
#include "tests/kit/files.h"
#include "tests/kit/fixtures.h"
#include "tests/kit/icecast.h"
#include "tests/kit/libraries.h"
#include "tests/kit/screenshot.h"
#include "tests/kit/server.h"
#include "tests/kit/tools.h"
#include "tests/kit/wait.h"
#include "tests/plugins/input/http/icy_block.h"

#include <gmock/gmock.h>

namespace {

constexpr int url_box = 1020, folder_box = 1021, name_edit = 1008, start_button = 1010, stop_button = 1018,
              status_text = 1012, retry_box = 1004;

std::string raw_mp3(double seconds) {
    return kit::read_file(
        kit::fixtures::encoded(L"mp3", kit::tone(440, seconds), {"-id3v2_version", 0, "-write_xing", 0}));
}

class ripper_window : public testing::Test {
protected:
    HWND open(const std::wstring& url, const std::wstring& name) {
        for (auto group : components<menu_group>())
            if (group->get_name() == std::wstring_view(L"Ripper") &&
                group->get_menu_position() == menu_position::file_tools)
                group->execute(0, {});
        HWND window = kit::wait_for_window(L"음악방송 저장");
        kit::activate(window);
        SetWindowTextW(GetDlgItem(window, url_box), url.c_str());
        SetWindowTextW(GetDlgItem(window, folder_box), kit::temp_path(L"저장").c_str());
        SetWindowTextW(GetDlgItem(window, name_edit), name.c_str());
        return window;
    }

    static std::wstring status(HWND window) { return window_text(GetDlgItem(window, status_text)); }

    static bool decodes(const std::wstring& file) {
        return kit::run({"ffmpeg", "-v", "error", "-xerror", "-i", file, "-f", "null", "-"}).exit_code == 0;
    }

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
    ASSERT_TRUE(kit::wait_until([&] { return kit::exists(saved) && kit::read_file(saved).size() > 40'000; }));
    server.set_title("/live.mp3", "Don't Stop");
    const std::size_t at_change = kit::read_file(saved).size();
    ASSERT_TRUE(kit::wait_until([&] { return kit::read_file(saved).size() > at_change + 60'000; }));
    kit::screenshot(L"ripper_window", window);
    kit::click(kit::centre_of(GetDlgItem(window, stop_button)));
    ASSERT_TRUE(kit::wait_until([&] { return status(window).starts_with(L"저장 완료 : "); }));

    EXPECT_TRUE(decodes(saved));
    const std::wstring sheet = from_ansi(kit::read_file(kit::temp_path(L"저장\\방송.cue")));
    EXPECT_THAT(sheet, testing::HasSubstr(L"  TRACK 01 AUDIO\r\n    TITLE \"First Song\"\r\n    INDEX 01 00:00:00"));
    EXPECT_THAT(sheet, testing::HasSubstr(L"  TRACK 02 AUDIO\r\n    TITLE \"Don't Stop\""));
    EXPECT_EQ(sheet.find(L"TRACK 03"), std::wstring::npos);
    wchar_t first[512] = {};
    SendMessageW(GetDlgItem(window, url_box), CB_GETLBTEXT, 0, reinterpret_cast<LPARAM>(first));
    EXPECT_EQ(std::wstring(first), server.url("/live.mp3")) << "the address is first in the recent list";
}

TEST_F(ripper_window, a_dropped_connection_goes_on_in_a_new_file) {
    const std::string audio = raw_mp3(1.0);
    kit::server station([&](kit::connection& client) {
        client.read_request();
        std::string stream = "ICY 200 OK\r\nicy-metaint:1000\r\nContent-Type: audio/mpeg\r\n\r\n";
        for (std::size_t at = 0; at < audio.size(); at += 1000)
            stream += audio.substr(at, 1000) + icy_block("StreamTitle='Song';");
        client.send(stream);
    });
    HWND window = open(station.url(L"/live"), L"끊김");
    SendMessageW(GetDlgItem(window, retry_box), BM_SETCHECK, BST_CHECKED, 0);
    kit::click(kit::centre_of(GetDlgItem(window, start_button)));
    const std::wstring second = kit::temp_path(L"저장\\끊김(1).mp3");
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
    kit::meanwhile([&] { SendMessageW(window, WM_COMMAND, MAKEWPARAM(start_button, BN_CLICKED), 0); },
                   [&] {
                       const HWND box = kit::wait_for_window(
                           [](HWND each) { return kit::title_of(each) == L"VuMo Player" && GetDlgItem(each, 0xFFFF); });
                       complaint = window_text(GetDlgItem(box, 0xFFFF));
                       PostMessageW(box, WM_COMMAND, IDOK, 0);
                   });
    EXPECT_EQ(complaint, L"지원하지 않는 프로토콜입니다.(HTTP 지원)");

    SetWindowTextW(GetDlgItem(window, url_box),
                   (L"http://127.0.0.1:" + std::to_wstring(kit::free_port()) + L"/").c_str());
    SendMessageW(GetDlgItem(window, retry_box), BM_SETCHECK, BST_UNCHECKED, 0);
    SendMessageW(window, WM_COMMAND, MAKEWPARAM(start_button, BN_CLICKED), 0);
    ASSERT_TRUE(kit::wait_until([&] { return status(window) == L"접속 실패"; }));
    EXPECT_TRUE(IsWindowVisible(GetDlgItem(window, start_button)));
}

} // namespace
