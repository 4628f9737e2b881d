/*
 * Fills the dialog from an existing entry or from the current time, and on OK turns the controls
 * back into two time_t values. confirm runs the checks in order, each with its own message, and
 * closes the dialog only when all of them pass. Until then the user stays in the dialog with the
 * input intact. Removing the entry also ends in IDOK, told apart by `cancelled`.
 */
#include "shared/schedule/schedule_dialog.h"

#include "common/core/core.h"
#include "common/core/product.h"
#include "contracts/power_manager.h"

#include <commctrl.h>

namespace {

constexpr const wchar_t* hour_refusal = L"시간은 0에서 23 사이로 입력하십시오";
constexpr const wchar_t* minute_refusal = L"분은 0에서 59 사이로 입력하십시오";

} // namespace

// The base is built before setup_, so the template id and the library are read before `setup` is
// moved from.
schedule_dialog::schedule_dialog(schedule_dialog_setup setup)
    : framed_dialog(setup.template_id, setup.library), setup_(std::move(setup)) {}

void schedule_dialog::on_create() {
    set_title(setup_.existing ? setup_.caption_edit : setup_.caption_new);
    for (const auto& [spin, high] : {std::pair{start_hour_spin, 23}, std::pair{start_minute_spin, 59},
                                     std::pair{end_hour_spin, 23}, std::pair{end_minute_spin, 59}})
        SendMessageW(item(spin), UDM_SETRANGE32, 0, high);
    const std::time_t now = std::time(nullptr);
    // A new entry opens with start and end both at the current minute, which confirm refuses as it
    // stands: the user has to choose the times.
    const schedule_times shown = setup_.existing.value_or(schedule_times{now, now, false});
    show_time(start_date, start_hour, start_minute, shown.start);
    show_time(end_date, end_hour, end_minute, shown.end);
    set_checked(close_box, shown.close_window);
    // A template may lack this check box; confirm then stores false for `play`.
    if (item(play_box))
        set_checked(play_box, shown.play);
    show(cancel_entry_button, setup_.existing.has_value());
}

void schedule_dialog::show_time(int date, int hour, int minute, std::time_t moment) {
    std::tm local{};
    localtime_s(&local, &moment);
    const SYSTEMTIME day{.wYear = WORD(local.tm_year + 1900),
                         .wMonth = WORD(local.tm_mon + 1),
                         .wDayOfWeek = WORD(local.tm_wday),
                         .wDay = WORD(local.tm_mday)};
    SendMessageW(item(date), DTM_SETSYSTEMTIME, GDT_VALID, reinterpret_cast<LPARAM>(&day));
    set_number(hour, local.tm_hour);
    set_number(minute, local.tm_min);
}

// Local time, with the daylight saving of that day. An hour or a minute beyond the clock's would carry into the next
// day or hour, so that the entry would run at a time that the dialog never showed.
std::optional<std::time_t> schedule_dialog::time_of(int date, int hour, int minute) const {
    // The minute is checked only once the hour has passed, so that one attempt brings up one
    // message at most.
    const std::optional<int> hours = checked_number({hour, 0, 23, hour_refusal}, product_name);
    const std::optional<int> minutes =
        hours ? checked_number({minute, 0, 59, minute_refusal}, product_name) : std::nullopt;
    if (!minutes)
        return std::nullopt;
    SYSTEMTIME day{};
    SendMessageW(item(date), DTM_GETSYSTEMTIME, 0, reinterpret_cast<LPARAM>(&day));
    // SYSTEMTIME counts months from 1 and years from 0, tm from 0 and 1900: March 2000 becomes
    // month 2 of year 100. Seconds are dropped, so a time shown and read back falls on the full
    // minute. The -1 lets mktime find out whether daylight saving applies.
    std::tm local{.tm_sec = 0,
                  .tm_min = *minutes,
                  .tm_hour = *hours,
                  .tm_mday = day.wDay,
                  .tm_mon = day.wMonth - 1,
                  .tm_year = day.wYear - 1900,
                  .tm_isdst = -1};
    return std::mktime(&local);
}

void schedule_dialog::confirm() {
    const std::optional<std::time_t> starts = time_of(start_date, start_hour, start_minute);
    // The end is not read after a refused start, which would bring up a second message.
    const std::optional<std::time_t> ends = starts ? time_of(end_date, end_hour, end_minute) : std::nullopt;
    if (!ends)
        return;
    const std::time_t start = *starts, end = *ends;
    // Only a new entry must start in the future; an existing one may have begun already and still
    // have its end changed.
    if (!setup_.existing && start <= std::time(nullptr)) {
        MessageBoxW(hwnd, L"시작 시간이 현재 시간 보다 커야 합니다.", product_name, MB_OK);
        return;
    }
    if (start >= end) {
        MessageBoxW(hwnd, L"종료 시간이 시작 시간 보다 커야 합니다.", product_name, MB_OK);
        return;
    }
    // `times` is written before `accept` has agreed, so its content counts only after IDOK.
    times = {start, end, checked(close_box), item(play_box) && checked(play_box)};
    if (std::wstring message; setup_.accept && !setup_.accept(times, message)) {
        MessageBoxW(hwnd, message.c_str(), product_name, MB_OK);
        return;
    }
    close(IDOK);
}

void schedule_dialog::on_command(int id, int) {
    switch (id) {
    case ok_button:
    case IDOK:
        return confirm();
    case cancel_button:
        return close(IDCANCEL);
    case cancel_entry_button:
        if (setup_.cancel_entry)
            setup_.cancel_entry();
        // The entry is already removed when this message shows, so nothing here can be taken back.
        MessageBoxW(hwnd, L"예약이 취소 되었습니다", product_name, MB_OK);
        cancelled = true;
        return close(IDOK);
    case power_button:
        if (auto power = first_component<power_manager>())
            power->add_event(&setup_.completion_event);
        return;
    }
}
