/*
 * Tests the update check from the comparison of two versions up to the box that the user answers.
 * An update_site answers as a local server and writes its address into the settings, so it has to
 * exist before the check that should find it. Two replaced imports stand in for the system: online
 * decides whether there is a connection, and opened collects what the shell was asked to open.
 * message_shown_by runs a press or a program start and returns the text of the box that it raises.
 */
#include <algorithm>
#include <atomic>

#include "common/core/text.h"
#include "tests/kit/imports.h"
#include "tests/kit/libraries.h"
#include "tests/kit/screenshot.h"
#include "tests/kit/server.h"
#include "tests/ui/options/options_support.h"
#include "ui/options/update_prompt.h"
#include "ui/options/version_check.h"

namespace {

// The four digits and beta=1 make the 1.234 Beta of the offer below: a point follows the first
// digit only.
constexpr const char* newer_list = "[download]\r\npath = https://example.org/get\r\nversion1=1\r\nversion2=2\r\n"
                                   "version3=3\r\nversion4=4\r\nbeta=1\r\n";
constexpr const wchar_t* offer = L"뷰모플레이어가 버전 1.234 Beta로 업데이트 되었습니다.\n다운로드 하시겠습니까?";

// Is the program's update site while it lives.
class update_site {
public:
    explicit update_site(std::string response)
        : server([this, response](kit::connection& client) {
              const std::string request = client.read_request();
              // Adds one for the counting address and nothing for others. The space that ends the
              // prefix keeps longer paths from matching.
              downloads += request.starts_with("GET /player/download/count/count.php ");
              client.send(request.starts_with("GET /player/download.txt ") ? response : kit::http_response("ok"));
          }) {
        // The address stays in the settings after the server is gone, which the page test uses to
        // get a failed check.
        app_section().write(L"update_site", server.url());
    }

    // Declared before the server, so the counter exists before a request can come in and is
    // destroyed after the server.
    std::atomic<int> downloads = 0;
    kit::server server;
};

bool online = true;
texts opened;

BOOL WINAPI connected_state(DWORD*, DWORD) {
    return online;
}

HINSTANCE WINAPI shell_execute(HWND, const wchar_t*, const wchar_t* file, const wchar_t*, const wchar_t*, int) {
    opened.push_back(file);
    return nullptr;
}

} // namespace

TEST(version_check, weighs_parts_as_digits_and_prefers_releases) {
    const struct {
        program_version site, own;
        bool newer;
    } cases[] = {
        {{{1, 3, 0, 0}}, {{1, 2, 9, 9}}, true},       {{{2, 0, 0, 0}}, {{1, 10, 0, 0}}, false},
        {{{1, 2, 3, 4}}, {{1, 2, 3, 4}, true}, true}, {{{1, 2, 3, 4}, true}, {{1, 2, 3, 4}}, false},
        {{{1, 2, 3, 5}, true}, {{1, 2, 3, 4}}, true}, {{{1, 2, 3, 3}}, {{1, 2, 3, 4}, true}, false},
    };
    for (const auto& [site, own, newer] : cases)
        EXPECT_EQ(site.is_newer_than(own), newer) << site.number_text() << " against " << own.number_text();
}

TEST(version_check, tells_a_failure_from_being_up_to_date) {
    const std::pair<std::string, int> cases[] = {
        {kit::http_response(newer_list), version_report::newer},
        {kit::http_response("[download]\npath=http://a/\nversion1=1"), version_report::up_to_date},
        {kit::http_response("[download]\nversion1=9"), version_report::up_to_date},
        {kit::http_response("[download]\npath=\\\\host\\share\\a.exe\nversion1=9"), version_report::failed},
        {kit::http_response("[download]\npath=file:///c:/a.exe\nversion1=9"), version_report::failed},
        {kit::http_response("<html>log in</html>"), version_report::failed},
        {kit::http_response(""), version_report::failed},
        {kit::http_response(newer_list, {}, "404 Not Found"), version_report::failed},
    };
    // The temporary site lives to the end of the statement, so it is still serving while
    // check_version runs.
    for (const auto& [response, outcome] : cases)
        EXPECT_EQ(check_version(update_site(response).server.url(), {{1, 0, 0, 0}}).outcome, outcome) << response;
}

TEST(update_page, reports_each_outcome_and_opens_the_download) {
    const open_options options;
    kit::replace_import(L"vumo_ui.dll", L"wininet.dll", "InternetGetConnectedState",
                        reinterpret_cast<void*>(connected_state));
    kit::replace_import(L"vumo_ui.dll", L"shell32.dll", "ShellExecuteW", reinterpret_cast<void*>(shell_execute));
    const HWND page = options.show(L"자동 업데이트");
    const auto check = [&](int answer = IDOK) { return message_shown_by([&] { press(page, IDC_CHECK_NOW); }, answer); };

    // This check has to come first, because an update_site leaves its address behind.
    EXPECT_EQ(check(), L"업데이트 사이트 주소가 설정되어 있지 않습니다\n"
                       L"주소는 vumo_player.ini의 [app] 부분에 update_site=주소로 적어 넣습니다")
        << "names where the site is set";
    {
        const update_site site(kit::http_response("[download]\npath=http://a/\nversion1=1"));
        EXPECT_EQ(check(), L"현재 버전이 최신 버전입니다");
    }
    EXPECT_EQ(check(), L"버전 체크에 실패했습니다");

    const update_site site(kit::http_response(newer_list));
    EXPECT_EQ(check(IDNO), offer);
    EXPECT_EQ(check(IDYES), offer);
    // One entry after a No and a Yes shows that the No opened nothing.
    EXPECT_EQ(opened, texts{L"https://example.org/get"});
    EXPECT_EQ(site.downloads, 1);
    online = false;
    EXPECT_EQ(check(), L"인터넷이 연결되었는지 확인하십시오");
}

TEST(update_page, decides_whether_a_start_checks) {
    const update_site site(kit::http_response(newer_list));
    {
        // The optional lets the program start inside the callback, while its box is being
        // answered, and still live until the end of the block.
        std::optional<running_window> program;
        EXPECT_EQ(message_shown_by([&] { program.emplace(); }, IDNO), offer);
        const HWND dialog = open_dialog(menu_command::options, L"환경 설정");
        for (int label = 0; label < 5; ++label)
            kit::press_key("Down");
        ASSERT_TRUE(kit::wait_until([&] { return is_ticked(page_in(dialog), IDC_CHECK_AT_START); }));
        press(page_in(dialog), IDC_CHECK_AT_START);
        press(dialog, IDC_OPTIONS_SAVE);
    }
    // The first start has already connected, so the second is measured against this count instead
    // of zero.
    const int requests = site.server.connection_count();
    static_cast<void>(running_window());
    EXPECT_EQ(site.server.connection_count(), requests);
}

TEST(update_page, keeps_the_start_check_as_yes_or_no) {
    kit::loaded_libraries libraries;
    EXPECT_TRUE(checks_version_at_start()) << "a new file checks at start";
    set_checks_version_at_start(false);
    EXPECT_EQ(app_section().read(L"version_check"), L"no");
    EXPECT_FALSE(checks_version_at_start());
    // Upper case makes no difference to yes, while on and 1 both leave the check off.
    for (const auto& [text, checks] : {std::pair{L"YES", true}, {L"on", false}, {L"1", false}}) {
        app_section().write(L"version_check", text);
        EXPECT_EQ(checks_version_at_start(), checks) << to_utf8(text);
    }
    set_checks_version_at_start(true);
    EXPECT_EQ(app_section().read(L"version_check"), L"yes");
}

// A check waits for its site: the page says that it is checking, and a second press meanwhile asks nothing more and
// shows no second box.
TEST(update_page, says_that_it_checks_and_checks_once_at_a_time) {
    const open_options options;
    kit::replace_import(L"vumo_ui.dll", L"wininet.dll", "InternetGetConnectedState",
                        reinterpret_cast<void*>(connected_state));
    std::atomic<bool> release = false;
    kit::server slow([&](kit::connection& client) {
        client.read_request();
        while (!release)
            Sleep(10);
        client.send(kit::http_response("[download]\npath=http://a/\nversion1=1"));
    });
    app_section().write(L"update_site", slow.url());
    const HWND page = options.show(L"자동 업데이트");
    int boxes = 0;
    kit::meanwhile([&] { press(page, IDC_CHECK_NOW); },
                   [&] {
                       // Once the connection is counted, the check is under way and gets no answer
                       // before release is set.
                       ASSERT_TRUE(kit::wait_until([&] { return slow.connection_count() == 1; }));
                       EXPECT_EQ(window_text(GetDlgItem(page, IDC_CHECK_STATUS)), L"버전을 확인하는 중입니다...");
                       EXPECT_FALSE(IsWindowEnabled(GetDlgItem(page, IDC_CHECK_NOW)));
                       kit::screenshot(L"update_page_checking", GetAncestor(page, GA_ROOT));
                       // A disabled button takes no click, so the message goes straight to the
                       // page.
                       PostMessageW(page, WM_COMMAND, MAKEWPARAM(IDC_CHECK_NOW, BN_CLICKED), 0);
                       kit::pump_for(500);
                       release = true;
                       const auto is_box = [](HWND each) {
                           return kit::title_of(each) == L"VuMo Player" && GetDlgItem(each, 0xFFFF);
                       };
                       const HWND box = kit::wait_for_window(is_box);
                       EXPECT_EQ(window_text(GetDlgItem(box, 0xFFFF)), L"현재 버전이 최신 버전입니다");
                       PostMessageW(box, WM_COMMAND, IDOK, 0);
                       ASSERT_TRUE(kit::wait_until([&] { return !IsWindow(box); }));
                       // A second check would show its box soon after the first.
                       kit::pump_for(1000);
                       // The answered box counts as one, and boxes still open are added to it.
                       // Those are closed below, so that none is left waiting for an answer.
                       boxes = 1 + int(std::ranges::count_if(kit::visible_windows(GetCurrentProcessId()), is_box));
                       for (HWND other : kit::visible_windows(GetCurrentProcessId()))
                           if (is_box(other))
                               PostMessageW(other, WM_COMMAND, IDOK, 0);
                   });
    EXPECT_EQ(boxes, 1);
    EXPECT_EQ(slow.connection_count(), 1);
    EXPECT_EQ(window_text(GetDlgItem(page, IDC_CHECK_STATUS)), L"");
    EXPECT_TRUE(IsWindowEnabled(GetDlgItem(page, IDC_CHECK_NOW)));
}
