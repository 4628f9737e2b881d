/*
 * Keeps one wait at a time, for a due time or for a set of events, and ends the player once it is
 * over. Both ways meet in `start_exit_sequence`: the due timer calls it directly, while `on_event`
 * posts a message to the hidden window, which moves the step to that window's thread. There a
 * repeating timer calls `try_exit`. Powering off is left to the destructor, so it follows the
 * player's own exit.
 */
#include "plugins/utility/vumo_power/power_service.h"

#include "common/core/core.h"
#include "common/services/menu_commands.h"
#include "contracts/main_window.h"
#include "contracts/menu_manager.h"
#include "contracts/play_manager.h"
#include "contracts/playlist.h"
#include "plugins/utility/vumo_power/messages.h"

#include <algorithm>
#include <cstring>

extern "C" IMAGE_DOS_HEADER __ImageBase;

namespace {

HINSTANCE this_library() {
    // The image base is this library's module handle; `GetModuleHandle(nullptr)` would give the
    // program's instead.
    return reinterpret_cast<HINSTANCE>(&__ImageBase);
}

constexpr const wchar_t* window_class = L"VuMo Power Manager";
constexpr UINT_PTR exit_timer = 0;
constexpr unsigned tick_milliseconds = 100;

bool same_id(event_def* a, event_def* b) {
    return std::memcmp(a->get_id(), b->get_id(), sizeof(GUID)) == 0;
}

// Enables the shutdown privilege around the call; a refused privilege is no error worth telling.
void power_off() {
    HANDLE token = nullptr;
    if (!OpenProcessToken(GetCurrentProcess(), TOKEN_ADJUST_PRIVILEGES | TOKEN_QUERY, &token))
        return;
    TOKEN_PRIVILEGES privileges{.PrivilegeCount = 1};
    // `AdjustTokenPrivileges` also reports success when the privilege was not granted; only
    // `GetLastError` tells the difference. The comma sets the attribute before the call within the
    // one condition.
    const bool enabled = LookupPrivilegeValueW(nullptr, L"SeShutdownPrivilege", &privileges.Privileges[0].Luid) &&
                         (privileges.Privileges[0].Attributes = SE_PRIVILEGE_ENABLED,
                          AdjustTokenPrivileges(token, FALSE, &privileges, 0, nullptr, nullptr)) &&
                         GetLastError() == ERROR_SUCCESS;
    if (enabled) {
        ExitWindowsEx(EWX_POWEROFF, SHTDN_REASON_FLAG_PLANNED);
        privileges.Privileges[0].Attributes = 0;
        AdjustTokenPrivileges(token, FALSE, &privileges, 0, nullptr, nullptr);
    }
    CloseHandle(token);
}

} // namespace

power_service::power_service() : load_time_(std::time(nullptr)) {
    std::tm local{};
    localtime_s(&local, &load_time_);
    clock_hour = local.tm_hour;
    clock_minute = local.tm_min;
}

power_service::~power_service() {
    // The class would outlive the library, with a window procedure that is gone.
    if (window_)
        DestroyWindow(window_);
    // Fails while a window of the class exists, so the window goes first.
    UnregisterClassW(window_class, this_library());
    if (action_ == power_action::power_off)
        power_off();
}

power_service& power_service::instance() {
    static power_service service;
    return service;
}

void power_service::start() {
    if (window_)
        return;
    const WNDCLASSW form{.lpfnWndProc = window_proc,
                         .hInstance = this_library(),
                         .hCursor = LoadCursorW(nullptr, IDC_ARROW),
                         .hbrBackground = reinterpret_cast<HBRUSH>(COLOR_WINDOW + 1),
                         .lpszClassName = window_class};
    RegisterClassW(&form);
    HWND owner = nullptr;
    if (auto main = first_component<main_window>())
        owner = main->get_hwnd();
    window_ = CreateWindowExW(0, window_class, window_class, 0, 0, 0, 0, 0, owner, nullptr, this_library(), nullptr);
    // Messages sent during creation arrive before this and find no service, so `window_proc`
    // passes them to the default handling.
    SetWindowLongPtrW(window_, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(this));
}

void power_service::on_event(event_def* event) {
    if (!event || mode_ != wait_mode::events || action_ == power_action::none)
        return;
    bool all_happened = false;
    {
        const std::lock_guard lock(pending_lock_);
        // Without this an empty choice would leave `pending_` empty and count as complete.
        if (chosen_.empty())
            return;
        // One firing strikes off one event, and a repeat strikes off nothing: waiting for A and B,
        // the firings B, B, A complete the wait with the third.
        if (const auto found = std::ranges::find_if(pending_, [&](event_def* each) { return same_id(each, event); });
            found != pending_.end())
            pending_.erase(found);
        all_happened = pending_.empty();
    }
    if (all_happened && window_)
        PostMessageW(window_, msg_exit, 0, 0);
}

void power_service::wait_for_events(power_action action, std::vector<event_def*> events) {
    due_timer_.kill();
    {
        const std::lock_guard lock(pending_lock_);
        // With no action set, `on_event` on another thread returns early while the lists change;
        // the action comes last, once mode and lists agree.
        action_ = power_action::none;
        chosen_ = std::move(events);
        pending_ = chosen_;
    }
    mode_ = wait_mode::events;
    action_ = action;
}

void power_service::wait_until(power_action action, wait_mode mode, std::time_t due) {
    mode_ = mode;
    action_ = action;
    due_timer_.kill();
    // With no action chosen there is nothing to wait for.
    if (action == power_action::none)
        return;
    due_timer_.due = due;
    due_timer_.set(tick_milliseconds);
}

bool power_service::is_armed() const {
    if (action_ == power_action::none)
        return false;
    return due_timer_.is_running() || (mode_ == wait_mode::events && !chosen_.empty());
}

void power_service::due_timer::on_timer() {
    // The clock is read on each tick instead of counting ticks. Due at second 100, the timer still
    // waits during 100 and acts in 101.
    if (std::time(nullptr) <= due)
        return;
    kill();
    owner_.start_exit_sequence();
}

void power_service::start_exit_sequence() {
    // The same timer id replaces a running timer, so a second call does not start a second
    // sequence.
    if (window_)
        SetTimer(window_, exit_timer, tick_milliseconds, nullptr);
}

void power_service::try_exit() {
    // A busy playlist only postpones the exit: the window timer goes on and asks again about 100
    // ms later.
    if (play_manager* player = core::get_player(true))
        if (playlist* list = player->get_active_playlist(); list && list->is_busy())
            return;
    if (auto menus = first_component<menu_manager>())
        menus->run_command(menu_commands::exit, {});
}

LRESULT CALLBACK power_service::window_proc(HWND window, UINT message, WPARAM wparam, LPARAM lparam) {
    auto* service = reinterpret_cast<power_service*>(GetWindowLongPtrW(window, GWLP_USERDATA));
    if (service && message == msg_exit) {
        service->start_exit_sequence();
        return 0;
    }
    if (service && message == WM_TIMER && wparam == exit_timer) {
        service->try_exit();
        return 0;
    }
    return DefWindowProcW(window, message, wparam, lparam);
}

std::time_t local_time_of(int year, int month, int day, int hour, int minute) {
    // -1 for `tm_isdst` lets `mktime` decide about daylight saving for that date. It returns -1
    // for a time it cannot represent.
    std::tm local{.tm_sec = 0,
                  .tm_min = minute,
                  .tm_hour = hour,
                  .tm_mday = day,
                  .tm_mon = month - 1,
                  .tm_year = year - 1900,
                  .tm_isdst = -1};
    return std::mktime(&local);
}
