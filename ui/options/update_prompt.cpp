/*
 * Runs the version check in two ways: in place when the user asks, and on a thread of its own at
 * start. The second way shares a future and a timer id between its steps: on_start sets both, a
 * timer polls the future on the UI thread, and on_quit clears both. Either way ends in the same
 * download offer, but a check that the user asked for also reports that nothing is newer or that
 * it failed.
 */
#include "ui/options/update_prompt.h"

#include <shellapi.h>
#include <wininet.h>

#include <future>
#include <utility>

#include "common/core/file_version_info.h"
#include "common/core/product.h"
#include "common/core/settings_table.h"
#include "common/core/text.h"
#include "ui/app_settings.h"
#include "ui/main_window/main_commands.h"
#include "ui/options/version_check.h"

namespace {

struct start_check {
    // This is the answer of checks_version_at_start when loading leaves the member untouched.
    bool at_start = true;
};

using check_row = setting_row<start_check>;

constexpr flag_words yes_no{L"yes", L"no"};
constexpr check_row check_rows[] = {check_row::at<&start_check::at_start>(L"version_check", true).in_words(yes_no)};
constexpr UINT poll_ms = 200;

std::future<version_report> background_check;
// Zero means that nothing is being polled. Killing a timer does not take back a tick already
// queued, so the callback tests this before it touches the future.
UINT_PTR poll_timer = 0;

// No page sets the site: only the settings file does.
constexpr const wchar_t* no_site_text = L"업데이트 사이트 주소가 설정되어 있지 않습니다\n"
                                        L"주소는 vumo_player.ini의 [app] 부분에 update_site=주소로 적어 넣습니다";

struct update_source {
    std::wstring site;
};

constexpr setting_row<update_source> source_rows[] = {
    setting_row<update_source>::at<&update_source::site>(L"update_site")};

std::wstring update_site() {
    update_source stored;
    load_settings(app_section(), source_rows, stored);
    return stored.site;
}

// If the program's version can't be read there is nothing to compare with, and the default report
// says failed.
version_report check_this_program(const std::wstring& site) {
    file_version_info resource;
    return resource.create(program_file().c_str()) ? check_version(site, version_in(resource)) : version_report();
}

void tell(HWND owner, const wchar_t* text) {
    MessageBoxW(owner, text, product_name, MB_OK);
}

// The report must be of a newer version: other outcomes leave its version and page empty.
void offer_download(HWND owner, const version_report& report) {
    const std::wstring question = format_wide(L"뷰모플레이어가 버전 %s로 업데이트 되었습니다.\n다운로드 하시겠습니까?",
                                              report.version.number_text() + (report.version.beta ? L" Beta" : L""));
    if (MessageBoxW(owner, question.c_str(), product_name, MB_YESNO) == IDYES && count_download(update_site()))
        ShellExecuteW(owner, L"open", report.download_page.c_str(), nullptr, nullptr, SW_SHOWNORMAL);
}

void stop_polling() {
    if (poll_timer)
        KillTimer(nullptr, std::exchange(poll_timer, 0));
}

void CALLBACK poll_background_check(HWND, UINT, UINT_PTR, DWORD) {
    // A wait of zero seconds just asks for the state, so a slow site never holds up the UI thread
    // here.
    if (!poll_timer || background_check.wait_for(std::chrono::seconds(0)) != std::future_status::ready)
        return;
    // Polling ends first because get() empties the future, and the message box below dispatches
    // messages, among them further ticks.
    stop_polling();
    if (const version_report report = background_check.get(); report.outcome == version_report::newer && main_hwnd())
        offer_download(main_hwnd(), report);
}

} // namespace

bool checks_version_at_start() {
    start_check stored;
    load_settings(app_section(), check_rows, stored);
    return stored.at_start;
}

void set_checks_version_at_start(bool checks) {
    save_settings(app_section(), check_rows, start_check{checks});
}

void check_version_now(HWND owner, const std::function<void()>& answered) {
    // The early exits go through here, so `answered` runs on them as well.
    const auto tell_answered = [&](const wchar_t* text) {
        if (answered)
            answered();
        tell(owner, text);
    };
    if (update_site().empty())
        return tell_answered(no_site_text);
    if (DWORD connection = 0; !InternetGetConnectedState(&connection, 0))
        return tell_answered(L"인터넷이 연결되었는지 확인하십시오");
    const version_report report = check_this_program(update_site());
    if (answered)
        answered();
    if (report.outcome == version_report::newer)
        offer_download(owner, report);
    else if (report.outcome == version_report::up_to_date)
        tell(owner, L"현재 버전이 최신 버전입니다");
    else
        tell(owner, L"버전 체크에 실패했습니다");
}

void start_up_version_check::on_start() {
    if (!checks_version_at_start() || update_site().empty())
        return;
    // The site is read on the UI thread, and std::async keeps its own copy for the worker, which
    // therefore reads no settings.
    background_check = std::async(std::launch::async, check_this_program, update_site());
    // A timer without a window gets its id from the system, so the returned value is the one that
    // KillTimer needs.
    poll_timer = SetTimer(nullptr, 0, poll_ms, poll_background_check);
}

// The check's thread runs this library's code, so it must end before the library is unloaded.
void start_up_version_check::on_quit() {
    stop_polling();
    // Letting go of a future from std::async waits for its thread to end, so quitting can take as
    // long as the request still does.
    background_check = {};
}
