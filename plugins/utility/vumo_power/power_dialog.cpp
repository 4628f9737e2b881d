/*
 * Lets the user choose an action and a way of waiting, then hands both to `power_service`. On
 * creation the dialog copies the service's state into its controls and splits the known events
 * between an available and a chosen list. Adding and removing move event pointers between the two
 * vectors, and the list boxes are then refilled from them, so a row number is also a vector index.
 * The service learns of nothing until `confirm` has passed its checks.
 */
#include "plugins/utility/vumo_power/power_dialog.h"

#include "common/core/core.h"
#include "contracts/main_window.h"
#include "plugins/utility/vumo_power/power_service.h"
#include "plugins/utility/vumo_power/resource.h"

#include <commctrl.h>

#include <algorithm>
#include <cstring>
#include <optional>

namespace {

constexpr GUID power_scope = make_guid("{AD9C7481-AFDF-47CF-8926-D4296063D574}");

// The main player's own events stand at the top of the available list.
constexpr GUID player_event_ids[] = {
    track_started_event_id, track_changed_event_id, seek_event_id,
    play_event_id,          stop_event_id,          playlist_finished_event_id,
    next_event_id,          previous_event_id,      pause_event_id,
    volume_event_id,        mute_event_id,
};

// The row is the value of `power_action`: `on_create` selects by it and `confirm` casts the row
// back, so the order must follow the enum.
constexpr const wchar_t* action_names[] = {L"사용하지 않음", L"프로그램 종료", L"시스템 종료"};

struct spin_range {
    int spin, low, high;
};
constexpr spin_range spin_ranges[] = {
    {IDC_DELAY_HOURS_SPIN, 0, 100},
    {IDC_DELAY_MINUTES_SPIN, 0, 59},
    {IDC_CLOCK_HOUR_SPIN, 0, 23},
    {IDC_CLOCK_MINUTE_SPIN, 0, 59},
};

// What is typed for each way of waiting by the time. The spin buttons stop at the same ends.
constexpr form::number_field delay_fields[] = {
    {IDC_DELAY_HOURS, 0, 100, L"시간은 0에서 100 사이로 입력하십시오"},
    {IDC_DELAY_MINUTES, 0, 59, L"분은 0에서 59 사이로 입력하십시오"},
};
constexpr form::number_field clock_fields[] = {
    {IDC_CLOCK_HOUR, 0, 23, L"시간은 0에서 23 사이로 입력하십시오"},
    {IDC_CLOCK_MINUTE, 0, 59, L"분은 0에서 59 사이로 입력하십시오"},
};

bool has_id(event_def* event, const GUID& id) {
    return std::memcmp(event->get_id(), &id, sizeof id) == 0;
}

bool is_player_event(event_def* event) {
    return std::ranges::any_of(player_event_ids, [&](const GUID& id) { return has_id(event, id); });
}

} // namespace

power_dialog::power_dialog() : only_window(IDD_POWER) {
    snaps_to_windows = opens_beside_player = true;
    key_scope = &power_scope;
}

power_dialog* power_dialog::open_dialog() {
    if (power_dialog* dialog = open_one()) {
        SetForegroundWindow(dialog->hwnd);
        return dialog;
    }
    return open_only([] { return new power_dialog; });
}

void power_dialog::add_event(const GUID& event_id) {
    if (power_dialog* dialog = open_dialog()) {
        dialog->select_event(event_id);
        SetForegroundWindow(dialog->hwnd);
    }
}

void power_dialog::on_create() {
    power_service& service = power_service::instance();
    set_choices(IDC_ACTION, action_names, static_cast<int>(service.action()));
    // The radio buttons need consecutive ids in the order of `wait_mode`: clock, 2, ticks
    // `IDC_MODE_EVENTS + 2`.
    set_checked(IDC_MODE_EVENTS + static_cast<int>(service.mode()), true);
    fill_events();
    fill_times();
}

void power_dialog::fill_events() {
    // Indexes run from 0 until no component comes back. Player events go in at the front and so
    // end up in reverse order of enumeration: X, A, Y, B, with A and B the player's, gives B, A,
    // X, Y.
    for (int index = 0;; ++index) {
        const component_ptr<event_def> event(
            static_cast<event_def*>(core::enum_create_component(event_def::kind, index)));
        if (!event)
            break;
        // Event definitions are static components, so they stay valid after the release.
        if (is_player_event(event.get()))
            available_.insert(available_.begin(), event.get());
        else
            available_.push_back(event.get());
    }
    // Taken before the chosen events leave the list, so that those too have a place to return to.
    initial_order_ = available_;
    for (event_def* event : power_service::instance().chosen())
        if (const auto found = std::ranges::find(available_, event); found != available_.end()) {
            chosen_.push_back(event);
            available_.erase(found);
        }
    show_events();
}

void power_dialog::fill_times() {
    for (const spin_range& range : spin_ranges)
        SendMessageW(item(range.spin), UDM_SETRANGE32, range.low, range.high);
    power_service& service = power_service::instance();
    // The date starts at the day of loading, while the hours and minutes below come from the
    // service's fields, which `confirm` updates.
    const std::time_t loaded = service.load_time();
    std::tm local{};
    localtime_s(&local, &loaded);
    // `tm` counts years from 1900 and months from 0, so March 2025 arrives as 125 and 2 and leaves
    // as 2025 and 3.
    const SYSTEMTIME date{.wYear = WORD(local.tm_year + 1900),
                          .wMonth = WORD(local.tm_mon + 1),
                          .wDayOfWeek = WORD(local.tm_wday),
                          .wDay = WORD(local.tm_mday),
                          .wHour = WORD(local.tm_hour),
                          .wMinute = WORD(local.tm_min)};
    SendMessageW(item(IDC_CLOCK_DATE), DTM_SETSYSTEMTIME, GDT_VALID, reinterpret_cast<LPARAM>(&date));
    set_number(IDC_DELAY_HOURS, service.delay_hours);
    set_number(IDC_DELAY_MINUTES, service.delay_minutes);
    set_number(IDC_CLOCK_HOUR, service.clock_hour);
    set_number(IDC_CLOCK_MINUTE, service.clock_minute);
}

// Has to follow a change of either vector, or a row would point at another event. The callers
// select their row afterwards, in the refilled box.
void power_dialog::show_events() {
    auto fill = [&](int list, const std::vector<event_def*>& events) {
        std::vector<std::wstring> texts;
        for (event_def* event : events)
            texts.emplace_back(event->get_description());
        set_choices(list, texts);
    };
    fill(IDC_CHOSEN, chosen_);
    fill(IDC_AVAILABLE, available_);
}

void power_dialog::add_selected() {
    const int row = selection(IDC_AVAILABLE);
    if (row < 0 || row >= std::ssize(available_))
        return;
    chosen_.push_back(available_[row]);
    available_.erase(available_.begin() + row);
    show_events();
    select(IDC_CHOSEN, static_cast<int>(chosen_.size()) - 1);
}

void power_dialog::remove_selected() {
    const int row = selection(IDC_CHOSEN);
    if (row < 0 || row >= std::ssize(chosen_))
        return;
    event_def* event = chosen_[row];
    // `place` gives iterators into one vector, so they compare as positions. With A, B, C, D at
    // first, A and D available and C going back, the search starts at 2, passes D because it stood
    // after C, stops at A and inserts at 1: A, C, D.
    const auto place = [&](event_def* each) { return std::ranges::find(initial_order_, each); };
    // Below the lowest available event that came before it at first.
    int at = static_cast<int>(available_.size());
    while (at > 0 && place(available_[at - 1]) > place(event))
        --at;
    available_.insert(available_.begin() + at, event);
    chosen_.erase(chosen_.begin() + row);
    show_events();
    select(IDC_AVAILABLE, at);
}

void power_dialog::select_event(const GUID& event_id) {
    // An available event is moved across; one already chosen is only selected, so asking twice
    // adds no duplicate. An id in neither list changes nothing.
    const auto available = std::ranges::find_if(available_, [&](event_def* each) { return has_id(each, event_id); });
    if (available != available_.end()) {
        select(IDC_AVAILABLE, static_cast<int>(available - available_.begin()));
        add_selected();
        return;
    }
    const auto chosen = std::ranges::find_if(chosen_, [&](event_def* each) { return has_id(each, event_id); });
    if (chosen != chosen_.end())
        select(IDC_CHOSEN, static_cast<int>(chosen - chosen_.begin()));
}

void power_dialog::confirm() {
    power_service& service = power_service::instance();
    // A negative row, with nothing selected, is clamped to 0 and so means no action.
    const auto action = static_cast<power_action>(std::clamp(selection(IDC_ACTION), 0, 2));
    const wait_mode mode = checked(IDC_MODE_DELAY)   ? wait_mode::delay
                           : checked(IDC_MODE_CLOCK) ? wait_mode::clock
                                                     : wait_mode::events;
    // Only the fields of the chosen way are refused; the others keep what they held unless they hold a time.
    std::optional<int> hours, minutes;
    if (mode != wait_mode::events) {
        const auto& fields = mode == wait_mode::delay ? delay_fields : clock_fields;
        // The minutes are checked only when the hours passed, so one test of `minutes` covers both
        // fields, and both hold a value when the due time is computed below.
        hours = checked_number(fields[0], nullptr);
        minutes = hours ? checked_number(fields[1], nullptr) : std::nullopt;
        if (!minutes)
            return;
    }
    if (mode == wait_mode::events) {
        if (chosen_.empty() && action != power_action::none) {
            MessageBoxW(hwnd, L"최소 하나이상의 이벤트를 추가하십시오", nullptr, MB_OK);
            return;
        }
        service.wait_for_events(action, chosen_);
    } else {
        const std::time_t now = std::time(nullptr);
        // A delay counts from the moment of confirming: 1 hour 30 minutes gives now + 5400
        // seconds.
        std::time_t due = now + static_cast<std::time_t>(*minutes) * 60 + static_cast<std::time_t>(*hours) * 3600;
        if (mode == wait_mode::clock) {
            SYSTEMTIME date{};
            SendMessageW(item(IDC_CLOCK_DATE), DTM_GETSYSTEMTIME, 0, reinterpret_cast<LPARAM>(&date));
            // The due time falls on second 0 of the chosen minute, so 14:30 chosen at 14:30:20 is
            // already past and is refused below. A date that cannot be converted gives -1 and is
            // refused the same way.
            due = local_time_of(date.wYear, date.wMonth, date.wDay, *hours, *minutes);
        }
        // A failed check leaves the previous wait as it was. Switching off needs no time.
        if (action != power_action::none && now >= due) {
            MessageBoxW(hwnd, L"설정 시간이 현재 시간보다 커야 합니다.", nullptr, MB_OK);
            return;
        }
        service.wait_until(action, mode, due);
    }
    // Stored only after the service took the new wait, so a refused confirmation leaves these
    // values alone too.
    service.delay_hours = number_in(delay_fields[0]).value_or(service.delay_hours);
    service.delay_minutes = number_in(delay_fields[1]).value_or(service.delay_minutes);
    service.clock_hour = number_in(clock_fields[0]).value_or(service.clock_hour);
    service.clock_minute = number_in(clock_fields[1]).value_or(service.clock_minute);
    close(IDOK);
}

void power_dialog::on_command(int id, int) {
    switch (id) {
    case IDC_ADD_EVENT:
        return add_selected();
    case IDC_REMOVE_EVENT:
        return remove_selected();
    case IDC_CONFIRM:
    case IDOK:
        return confirm();
    case IDC_CANCEL:
        return on_cancel();
    }
}
