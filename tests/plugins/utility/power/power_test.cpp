/*
 * Works the power manager's dialog as a user would, fires events at it and checks when it quits or
 * powers off. Neither happens for real: a registered exit item counts quits, and a replacement for
 * ExitWindowsEx counts power-offs. The counters are shared by all tests, so the fixture clears
 * them before it starts the libraries. Most tests arm an action through wait_for_both or
 * arm_delay, pump messages for a while and then read the counters.
 */
#include "common/core/core.h"
#include "common/services/menu_commands.h"
#include "common/services/table_menu_group.h"
#include "common/ui/window.h"
#include "contracts/event_def.h"
#include "contracts/event_manager.h"
#include "contracts/menu_group.h"
#include "contracts/module.h"
#include "contracts/power_manager.h"
#include "plugins/utility/vumo_power/resource.h"
#include "tests/kit/desktop.h"
#include "tests/kit/imports.h"
#include "tests/kit/libraries.h"
#include "tests/kit/screenshot.h"
#include "tests/kit/wait.h"

#include <commctrl.h>

#include <gmock/gmock.h>

#include <atomic>
#include <chrono>

namespace {

constexpr int action_list = IDC_ACTION, events_mode = IDC_MODE_EVENTS, delay_mode = IDC_MODE_DELAY,
              chosen_list = IDC_CHOSEN, available_list = IDC_AVAILABLE, add_button = IDC_ADD_EVENT,
              remove_button = IDC_REMOVE_EVENT, delay_hours = IDC_DELAY_HOURS, delay_minutes = IDC_DELAY_MINUTES,
              confirm_button = IDC_CONFIRM;

// The program's exit item, which the power manager runs by its number.
std::atomic<int> exits = 0;
// Running the item only counts, so the test process carries on after a quit.
constexpr menu_item exit_items[] = {{.caption = L"종료", .run = [] { ++exits; }, .command = menu_commands::exit}};
static_component_registrar<table_menu_group> exit_menu(L"Exit", menu_position::file_exit, exit_items);

// A separate object that carries the id of an event registered below. The manager can recognise it
// only by comparing ids, not addresses.
constant_event_def* event_a() {
    static constant_event_def event(make_guid("{0D4F3A10-7A55-4D9E-9D1B-6B7E01C0A001}"), L"변환 완료");
    return &event;
}
constant_event_def* event_b() {
    static constant_event_def event(make_guid("{0D4F3A10-7A55-4D9E-9D1B-6B7E01C0A002}"), L"검사 완료");
    return &event;
}
// Registered so that the dialog offers them. The third is never fired; it only has to appear in
// the list.
static_component_registrar<constant_event_def> more_events[] = {
    static_component_registrar<constant_event_def>(make_guid("{0D4F3A10-7A55-4D9E-9D1B-6B7E01C0A001}"), L"변환 완료"),
    static_component_registrar<constant_event_def>(make_guid("{0D4F3A10-7A55-4D9E-9D1B-6B7E01C0A002}"), L"검사 완료"),
    static_component_registrar<constant_event_def>(make_guid("{0D4F3A10-7A55-4D9E-9D1B-6B7E01C0A003}"), L"저장 완료"),
};

void fire(event_type type, component* subject) {
    first_component<event_manager>()->fire(type, subject, event_manager::no_param);
}

std::atomic<int> power_offs = 0;
// Counts only calls that ask for a power-off, not a plain log-off or restart, and reports success
// to the caller.
BOOL WINAPI fake_exit_windows(UINT flags, DWORD) {
    if (flags & EWX_POWEROFF)
        ++power_offs;
    return TRUE;
}

// The libraries sit in an optional so that a test can end the program early with reset() and look
// at what happens on the way out.
class power_manager_test : public testing::Test {
protected:
    power_manager_test() {
        // Cleared before the start, so that anything counted from then on belongs to this test.
        exits = 0;
        power_offs = 0;
        libraries.emplace(kit::stage::started);
        kit::replace_import(L"vumo_power.dll", L"user32.dll", "ExitWindowsEx",
                            reinterpret_cast<void*>(&fake_exit_windows));
    }

    HWND open_dialog() {
        first_component<power_manager>()->open_dialog();
        HWND window = kit::wait_for_window(L"전원 관리");
        // Clicks and typed keys go to the window in front, so the dialog is brought there before
        // the helpers use it.
        kit::activate(window);
        return window;
    }

    static std::vector<std::wstring> rows(HWND window, int list) {
        std::vector<std::wstring> texts;
        const HWND box = GetDlgItem(window, list);
        for (int row = 0, count = int(SendMessageW(box, LB_GETCOUNT, 0, 0)); row < count; ++row) {
            wchar_t text[128] = {};
            SendMessageW(box, LB_GETTEXT, row, reinterpret_cast<LPARAM>(text));
            texts.emplace_back(text);
        }
        return texts;
    }

    // The search starts at -1, which covers the whole list, and matches whole texts only. A
    // missing row gives a negative result and fails the test, but ASSERT leaves only this
    // function: the caller goes on.
    static void pick(HWND window, int list, const std::wstring& text) {
        const HWND box = GetDlgItem(window, list);
        const auto found = SendMessageW(box, LB_FINDSTRINGEXACT, WPARAM(-1), reinterpret_cast<LPARAM>(text.c_str()));
        ASSERT_GE(found, 0) << "no row " << testing::PrintToString(text);
        SendMessageW(box, LB_SETCURSEL, WPARAM(found), 0);
    }

    // A real mouse click at the button's place on the screen. It arrives through the message
    // queue, so messages are pumped for a moment before the caller looks at the result.
    static void press(HWND window, int button) {
        kit::click(kit::centre_of(GetDlgItem(window, button)));
        kit::pump_for(100);
    }

    // As the user types it; what is longer than the field is wide comes as from another program.
    static void type_into(HWND window, int field, const std::string& text) {
        const HWND edit = GetDlgItem(window, field);
        kit::click(kit::centre_of(edit));
        // Selects the old text, so the first key typed replaces it; for an empty text BackSpace
        // deletes the selection.
        SendMessageW(edit, EM_SETSEL, 0, -1);
        if (text.empty())
            kit::press_key("BackSpace");
        else if (text.size() <= 3)
            kit::type_text(text);
        else
            SetWindowTextW(edit, std::wstring(text.begin(), text.end()).c_str());
        // Keys arrive later than the call that sends them, so this waits for the field to show the
        // text. The bytes are widened one by one, which suits the ASCII digits used here.
        ASSERT_TRUE(kit::wait_until([&] { return window_text(edit) == std::wstring(text.begin(), text.end()); }));
    }

    // In these tests action 0 does nothing, 1 quits and 2 powers off when the program ends.
    // CB_SETCURSEL sends the dialog no selection notice.
    static void choose_action(HWND window, int action) {
        SendMessageW(GetDlgItem(window, action_list), CB_SETCURSEL, action, 0);
    }

    static void choose_mode(HWND window, int mode) {
        // BM_SETCHECK does not clear the other buttons of a group as a click does, so each one is
        // set or cleared here. The clock mode is reached as delay_mode + 1, so its resource number
        // must stay directly after that of the delay mode.
        for (int radio : {events_mode, delay_mode, delay_mode + 1})
            SendMessageW(GetDlgItem(window, radio), BM_SETCHECK, radio == mode ? BST_CHECKED : BST_UNCHECKED, 0);
    }

    // Confirms, and returns the text of the message box that keeps the dialog open, if one comes.
    static std::wstring confirm(HWND window) {
        std::wstring complaint;
        kit::meanwhile([&] { press(window, confirm_button); },
                       [&] {
                           // Ends when the dialog is gone, which means the input was accepted, or
                           // when a box appears. If neither happens in time the result is empty as
                           // well, so callers who need the dialog closed check the window
                           // themselves.
                           if (!kit::wait_until([&] { return !IsWindow(window) || message_box(); }))
                               return;
                           if (const HWND box = message_box()) {
                               // Read before the box is closed, since its text control goes with
                               // it.
                               complaint = window_text(GetDlgItem(box, 0xFFFF));
                               PostMessageW(box, WM_COMMAND, IDOK, 0);
                           }
                       });
        return complaint;
    }

    // #32770 is the window class of system dialogs, and the power dialog may share it, so the
    // class alone is not enough: the title rules out the power dialog, and the window must have
    // the text control that confirm reads.
    static HWND message_box() {
        for (HWND window : kit::visible_windows(GetCurrentProcessId()))
            if (GetDlgItem(window, 0xFFFF) && kit::class_of(window) == L"#32770" &&
                kit::title_of(window) != L"전원 관리")
                return window;
        return nullptr;
    }

    // Waits for events A and B with the action, through the dialog.
    void wait_for_both(int action) {
        HWND window = open_dialog();
        pick(window, available_list, L"변환 완료");
        press(window, add_button);
        pick(window, available_list, L"검사 완료");
        press(window, add_button);
        choose_action(window, action);
        choose_mode(window, events_mode);
        ASSERT_EQ(confirm(window), L"");
        // The dialog must be gone before events are fired, so that the manager is surely armed by
        // then.
        ASSERT_TRUE(kit::wait_until([&] { return !IsWindow(window); }));
    }

    // Sets both fields, because the dialog may still show the hours and minutes kept from an
    // earlier confirmation.
    void arm_delay(int action, int minutes) {
        HWND window = open_dialog();
        choose_action(window, action);
        choose_mode(window, delay_mode);
        SetDlgItemInt(window, delay_hours, 0, FALSE);
        SetDlgItemInt(window, delay_minutes, minutes, FALSE);
        ASSERT_EQ(confirm(window), L"");
    }

    std::optional<kit::loaded_libraries> libraries;
};

TEST_F(power_manager_test, quits_once_every_chosen_event_has_happened_as_an_event) {
    wait_for_both(1);
    fire(event_type::event, event_a());
    // The second firing of the same event must not stand in for the other one, as it would if the
    // manager merely counted events.
    fire(event_type::event, event_a());
    fire(event_type::menu_item, event_b()); // menu items and actions are no events
    fire(event_type::action, event_b());
    // Leaves time for a wrong quit to show up before the counter is read.
    kit::pump_for(500);
    EXPECT_EQ(exits, 0);

    std::thread([] { fire(event_type::event, event_b()); }).join(); // from a worker thread, as tools fire
    ASSERT_TRUE(kit::wait_until([] { return exits > 0; }));
    EXPECT_EQ(power_offs, 0);
}

TEST_F(power_manager_test, without_an_action_events_change_nothing) {
    HWND window = open_dialog();
    pick(window, available_list, L"변환 완료");
    press(window, add_button);
    // The event stays chosen but no action goes with it. The dialog accepts this, and the event
    // must then pass without a quit.
    choose_action(window, 0);
    ASSERT_EQ(confirm(window), L"");
    fire(event_type::event, event_a());
    kit::pump_for(500);
    EXPECT_EQ(exits, 0);
}

TEST_F(power_manager_test, the_dialog_moves_events_between_its_lists_and_refuses_what_cannot_be_waited_for) {
    HWND window = open_dialog();
    const auto available = rows(window, available_list);
    // Guards the next check, which takes the first eleven rows; a shorter list would put the
    // iterator past the end.
    ASSERT_GT(available.size(), 11u);
    EXPECT_THAT(std::vector(available.begin(), available.begin() + 11), // the player's own come first
                testing::UnorderedElementsAre(L"트랙이 시작될 때", L"트랙이 바뀔 때", L"트랙바 이동할 때",
                                              L"강제 재생 시작", L"강제 재생 정지", L"플레이 리스트 재생 완료시",
                                              L"다음 트랙", L"이전 트랙", L"일시 정지", L"볼륨 이동", L"음소거"));
    EXPECT_THAT(available, testing::IsSupersetOf({L"변환 완료", L"검사 완료", L"저장 완료"}));

    // An index of -1 clears the selection, so the add button has nothing to move.
    SendMessageW(GetDlgItem(window, available_list), LB_SETCURSEL, WPARAM(-1), 0);
    press(window, add_button); // nothing selected
    EXPECT_TRUE(rows(window, chosen_list).empty());

    // With an action chosen, something to wait for is required: the events mode refuses an empty
    // list, and the delay mode refuses 0 hours and 0 minutes. The dialog stays open after both.
    choose_action(window, 1);
    choose_mode(window, events_mode);
    EXPECT_EQ(confirm(window), L"최소 하나이상의 이벤트를 추가하십시오");
    choose_mode(window, delay_mode);
    SetDlgItemInt(window, delay_hours, 0, FALSE);
    SetDlgItemInt(window, delay_minutes, 0, FALSE);
    EXPECT_EQ(confirm(window), L"설정 시간이 현재 시간보다 커야 합니다.");
    ASSERT_TRUE(IsWindow(window));

    pick(window, available_list, L"검사 완료");
    press(window, add_button);
    pick(window, available_list, L"변환 완료");
    press(window, add_button);
    // The chosen list keeps the order of adding, here the reverse of the order in which the events
    // were registered.
    EXPECT_EQ(rows(window, chosen_list), (std::vector<std::wstring>{L"검사 완료", L"변환 완료"}));
    kit::screenshot(L"power_dialog", window);

    pick(window, chosen_list, L"검사 완료");
    press(window, remove_button);
    // Only the event still chosen is missing. Comparing the whole list shows that the removed one
    // went back to its old row and not to the end.
    std::vector<std::wstring> without_one = available;
    std::erase(without_one, L"변환 완료");
    EXPECT_EQ(rows(window, available_list), without_one) << "an event goes back to its first place";

    // A tool offers an event that is chosen already: it is only selected.
    first_component<power_manager>()->add_event(event_a()->get_id());
    EXPECT_EQ(rows(window, chosen_list), (std::vector<std::wstring>{L"변환 완료"}));
    EXPECT_EQ(SendMessageW(GetDlgItem(window, chosen_list), LB_GETCURSEL, 0, 0), 0);
    // This one is still among the available events, so the same call moves it to the end of the
    // chosen list.
    first_component<power_manager>()->add_event(event_b()->get_id());
    EXPECT_EQ(rows(window, chosen_list), (std::vector<std::wstring>{L"변환 완료", L"검사 완료"}));
}

TEST_F(power_manager_test, the_dialog_refuses_a_time_beyond_its_fields_and_shows_again_what_it_kept) {
    constexpr int clock_mode = IDC_MODE_CLOCK, clock_hour = IDC_CLOCK_HOUR, clock_minute = IDC_CLOCK_MINUTE;
    constexpr const wchar_t* minutes = L"분은 0에서 59 사이로 입력하십시오";
    // Each row breaks one limit with the first value beyond it, except for two: the empty field,
    // and 4294967296, which is 2 to the power of 32. Cut to 32 bits that would be 0, a valid
    // minute, so a check made after such a cut would let it through.
    const struct row {
        int mode, field;
        std::string typed;
        const wchar_t* message;
    } rows[] = {
        {delay_mode, delay_hours, "101", L"시간은 0에서 100 사이로 입력하십시오"},
        {delay_mode, delay_minutes, "4294967296", minutes},
        {delay_mode, delay_minutes, "", minutes},
        {clock_mode, clock_hour, "24", L"시간은 0에서 23 사이로 입력하십시오"},
        {clock_mode, clock_minute, "60", minutes},
    };
    // One dialog serves all rows, since each refusal must leave it open.
    HWND window = open_dialog();
    choose_action(window, 1);
    for (const row& row : rows) {
        // Gives every field a valid value first, so that only the one typed into below can be
        // refused and no wrong value stays from the row before.
        for (const int field : {delay_hours, delay_minutes, clock_hour, clock_minute})
            SetDlgItemInt(window, field, 1, FALSE);
        choose_mode(window, row.mode);
        type_into(window, row.field, row.typed);
        EXPECT_EQ(confirm(window), row.message) << row.field << " " << row.typed;
        ASSERT_TRUE(IsWindow(window));
    }

    // The largest values the fields allow must pass. Action 0 keeps them from arming a quit.
    choose_action(window, 0);
    choose_mode(window, delay_mode);
    type_into(window, delay_hours, "100");
    type_into(window, delay_minutes, "59");
    ASSERT_EQ(confirm(window), L"");
    ASSERT_TRUE(kit::wait_until([&] { return !IsWindow(window); }));
    window = open_dialog();
    EXPECT_EQ(window_text(GetDlgItem(window, delay_hours)), L"100");
    EXPECT_EQ(window_text(GetDlgItem(window, delay_minutes)), L"59");
}

TEST_F(power_manager_test, the_clock_fields_show_when_the_program_started) {
    SYSTEMTIME now{};
    GetLocalTime(&now);
    HWND window = open_dialog();
    // The program started a moment before this test read the clock, maybe in the minute before.
    const int minutes_of_day = 24 * 60, read = now.wHour * 60 + now.wMinute;
    // Both times become minutes of the day, so a single difference covers hour and minute
    // together.
    const int shown = int(GetDlgItemInt(window, IDC_CLOCK_HOUR, nullptr, FALSE)) * 60 +
                      int(GetDlgItemInt(window, IDC_CLOCK_MINUTE, nullptr, FALSE));
    // Adding a day before the remainder handles midnight: started at 23:59 and read at 00:00 gives
    // 0 - 1439 + 1440 = 1, which is allowed.
    EXPECT_THAT((read - shown + minutes_of_day) % minutes_of_day, testing::AnyOf(0, 1))
        << "shown " << shown / 60 << ':' << shown % 60 << ", the clock read " << now.wHour << ':' << now.wMinute;
}

TEST_F(power_manager_test, powers_off_at_the_end_when_asked_whoever_quits) {
    // The two events are never fired, so only the end of the program can bring the power-off.
    wait_for_both(2);
    EXPECT_EQ(power_offs, 0);
    // Stops the libraries, and with them the power manager, inside the test, so the count can be
    // read afterwards.
    libraries.reset(); // the user quits by hand
    EXPECT_EQ(power_offs, 1);
}

TEST_F(power_manager_test, a_delay_quits_after_its_minute) {
    // Taken before the dialog is opened, so the measured time includes filling it in; the upper
    // limit leaves room for that.
    const auto start = std::chrono::steady_clock::now();
    arm_delay(1, 1);
    // The limit of 90 seconds lets a late quit still arrive and fail on the measured time below.
    ASSERT_TRUE(kit::wait_until([] { return exits > 0; }, 90'000));
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    EXPECT_GE(seconds, 59.0);
    EXPECT_LE(seconds, 66.0);
}

TEST_F(power_manager_test, switching_to_events_or_off_disarms_the_time) {
    arm_delay(1, 1);
    wait_for_both(1); // over to events
    arm_delay(1, 2);
    arm_delay(0, 1); // off
    // 62 seconds outlast the first delay of one minute, and also the one minute that was confirmed
    // with no action. No event is fired, so the wait for events cannot quit either.
    kit::pump_for(62'000);
    EXPECT_EQ(exits, 0);
}

TEST_F(power_manager_test, its_menu_item_is_ticked_while_a_quit_is_armed) {
    menu_group* menu = nullptr;
    for (auto group : components<menu_group>())
        if (std::wstring_view(group->get_name()) == L"Power Manager")
            menu = group.get();
    ASSERT_TRUE(menu);
    EXPECT_FALSE(menu->is_checked(0));
    // Thirty minutes is far longer than the test, so the tick is seen while the delay is still
    // running.
    arm_delay(1, 30);
    EXPECT_TRUE(menu->is_checked(0)) << "a delay";
    arm_delay(0, 30);
    EXPECT_FALSE(menu->is_checked(0)) << "no action";
    wait_for_both(1);
    EXPECT_TRUE(menu->is_checked(0)) << "events";
    // Both events happen, so the armed quit is carried out before the test ends.
    fire(event_type::event, event_a());
    fire(event_type::event, event_b());
    ASSERT_TRUE(kit::wait_until([] { return exits > 0; }));
}

} // namespace
