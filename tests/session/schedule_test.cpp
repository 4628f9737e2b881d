// The scheduled broadcast and recording: refused overlaps, a recording that starts and stops by itself, and the
// dialog that edits a schedule.
#include "common/core/core.h"
#include "contracts/event_def.h"
#include "contracts/event_handler.h"
#include "contracts/play_manager.h"
#include "contracts/playlist.h"
#include "contracts/session_manager.h"
#include "session/schedule.h"
#include "session/session_control.h"
#include "session/session_settings.h"
#include "session/windows/record_window.h"
#include "tests/kit/desktop.h"
#include "tests/kit/files.h"
#include "tests/kit/fixtures.h"
#include "tests/kit/icecast.h"
#include "tests/kit/libraries.h"
#include "tests/kit/screenshot.h"
#include "tests/kit/wait.h"
#include "tests/session/cast_start.h"

#include <gmock/gmock.h>

#include <atomic>
#include <ctime>
#include <string>
#include <vector>

namespace {

// Both counts run for the whole process and are never reset, so a test remembers the value it
// starts from and compares with that. They are atomic so that the handler may add to them from
// whichever thread delivers the event.
std::atomic<int> recordings_ended = 0, broadcasts_ended = 0;

// Listens to the player's events and counts those that announce the end of a scheduled recording
// or broadcast. The tests need it because an ended schedule leaves nothing else behind by which
// the announcement could be told from a plain stop.
class ended_counter : public static_component<event_handler> {
public:
    void on_event(event_type type, component* subject, int) override {
        // This check has to come before the cast: the subject is taken for an event_def without
        // any further test, which holds only for this type of event.
        if (type != event_type::event)
            return;
        // The id is copied out by value and compared as a GUID. Events with other ids fall through
        // both branches and change nothing.
        const GUID id = *static_cast<event_def*>(subject)->get_id();
        if (id == record_schedule_ended_id)
            ++recordings_ended;
        else if (id == cast_schedule_ended_id)
            ++broadcasts_ended;
    }
};
// An object at namespace scope, so the handler is registered during static initialisation, before
// any test loads the libraries.
static_component_registrar<ended_counter> counter;

// A fixed point in time, 72000 seconds after a UTC midnight and so 20:00 UTC. The overlap test
// only adds hours to it and compares the results, which keeps its cases the same on every run.
constexpr std::time_t eight_pm = 1'798'488'000;
constexpr std::time_t hour = 3600;
constexpr const wchar_t* overlap_message =
    L"녹음과 방송 예약시간이 일부 겹칩니다.\n녹음과 방송은 동시에 실행할 수 없습니다";

// Gives each test freshly loaded libraries and takes away whatever it scheduled. Google Test
// builds a new fixture for each test, so no schedule is meant to pass from one to the next.
class schedule : public testing::Test {
protected:
    // Runs before the fixture's members are destroyed, so the libraries are still loaded when the
    // schedules are removed. Both kinds are removed whether or not the test added them or has
    // already removed them itself.
    void TearDown() override {
        remove_schedule(schedule_cast);
        remove_schedule(schedule_record);
    }
    // The record window, over a recording scheduled from `start` for an hour that plays the list and leaves the window
    // open.
    static HWND open_record_window_scheduled_at(std::time_t start) {
        std::wstring message;
        // EXPECT and not ASSERT, because a fatal assertion returns without a value and this
        // function returns a handle. The refusal text is printed if the schedule is not accepted.
        EXPECT_TRUE(add_schedule(schedule_record, start, start + hour, true, false, message)) << message;
        const HWND window = first_component<session_manager>()->open_record_window();
        if (window)
            kit::activate(window);
        // May be null when the window did not open; the callers assert on it before they use it.
        return window;
    }

    kit::loaded_libraries libraries{kit::stage::initialised};
};

// Walks one broadcast and one recording through a chain of additions. An addition of the other
// kind is refused when the times touch, while one of the same kind takes the place of the earlier
// entry.
TEST_F(schedule, the_kinds_may_not_overlap_and_a_kind_keeps_one_schedule) {
    std::wstring message;
    ASSERT_TRUE(add_schedule(schedule_cast, eight_pm, eight_pm + hour, false, false, message));
    // The order of the rows matters, since each one meets the schedules that the rows before it
    // left. With the first broadcast at 20 to 21, a recording at 21 to 22 touches its end and is
    // refused, and one at 22 to 23 is taken. The broadcast then moves to 24 to 25, which frees 20
    // to 21 for the recording in the fifth row.
    struct {
        int kind;
        std::time_t start, end;
        bool accepted;
    } const cases[] = {
        {schedule_record, eight_pm + hour, eight_pm + 2 * hour, false}, // the ends count
        {schedule_record, eight_pm - hour, eight_pm + 2 * hour, false}, // around it
        {schedule_record, eight_pm + 2 * hour, eight_pm + 3 * hour, true},
        {schedule_cast, eight_pm + 4 * hour, eight_pm + 5 * hour, true},      // replaces the first broadcast
        {schedule_record, eight_pm, eight_pm + hour, true},                   // free again
        {schedule_cast, eight_pm + 4 * hour + 60, eight_pm + 6 * hour, true}, // edits the broadcast in place
    };
    for (const auto& each : cases) {
        // An accepted schedule is expected to leave the message empty, so the refusal text of an
        // earlier row must not linger in it.
        message.clear();
        EXPECT_EQ(add_schedule(each.kind, each.start, each.end, true, false, message), each.accepted) << each.start;
        EXPECT_EQ(message, each.accepted ? L"" : overlap_message);
    }
    schedule_entry cast, record;
    ASSERT_TRUE(find_schedule(schedule_cast, cast));
    EXPECT_EQ(cast.start, eight_pm + 4 * hour + 60);
    EXPECT_EQ(cast.end, eight_pm + 6 * hour);
    // The first broadcast was added without the play flag and the rows pass it as true, so this
    // shows that a replacement takes over the flags as well as the times.
    EXPECT_TRUE(cast.play);
    ASSERT_TRUE(find_schedule(schedule_record, record));
    // The recording of the fifth row, not the one at 22 to 23 that it replaced.
    EXPECT_EQ(record.start, eight_pm);
    remove_schedule(schedule_record);
    EXPECT_FALSE(find_schedule(schedule_record, record));
}

// Follows one scheduled recording through its whole life with both flags set: it opens the window,
// starts, plays, stops, closes the window and announces its end without any input.
TEST_F(schedule, a_recording_starts_plays_the_list_and_stops_closes_and_tells_at_its_times) {
    // A folder for this test alone, so that the files in it can be counted at the end.
    settings.edit([&](session_settings& s) { s.record.folder = kit::temp_path(L"예약 녹음"); });
    auto& player = *core::get_player(true);
    playlist* list = player.get_active_playlist();
    // The play flag needs a list with something in it. Where no list is active one is added, and
    // the assertion below covers a failure of either way.
    if (!list)
        list = player.add_playlist(L"예약", true);
    ASSERT_TRUE(list);
    ASSERT_TRUE(list->add(kit::fixtures::wav(kit::tone(441, 30)).c_str()));
    // Taken before the schedule is added, so that the event cannot slip in ahead of it.
    const int ended_before = recordings_ended;

    std::wstring message;
    const std::time_t now = std::time(nullptr);
    // The fifth argument asks for the list to be played and the sixth for the window to be closed
    // at the end. The times lie one and three seconds ahead, which leaves about two seconds in
    // which to see the recording run.
    ASSERT_TRUE(add_schedule(schedule_record, now + 1, now + 3, true, true, message));
    // The window is tested first: open_one() gives null as long as no record window is open, and a
    // started session alone would not show that the schedule opened one.
    ASSERT_TRUE(kit::wait_until([] { return record_window::open_one() && sessions().is_started(); }));
    // The clock counts whole seconds, so reaching now + 1 is enough to show that the recording did
    // not start early.
    EXPECT_GE(std::time(nullptr), now + 1);
    EXPECT_TRUE(kit::wait_until([&] { return player.is_playing(); }));
    // The closing of the window is the last thing waited for. The checks after it look only once,
    // so the session, the player and the ended event must all be finished by the time the window
    // is gone.
    ASSERT_TRUE(kit::wait_until([] { return !record_window::open_one(); }));
    EXPECT_GE(std::time(nullptr), now + 3);
    EXPECT_FALSE(sessions().is_opened());
    EXPECT_FALSE(player.is_playing());
    EXPECT_EQ(recordings_ended, ended_before + 1);
    schedule_entry entry;
    // A schedule that has run is used up and can no longer be found.
    EXPECT_FALSE(find_schedule(schedule_record, entry));
    EXPECT_EQ(kit::names_in(settings.get().record.folder).size(), 1u);
}

// The event belongs to a recording that reaches its scheduled end. One that the user stops first
// loses its schedule but is not counted.
TEST_F(schedule, a_recording_stopped_before_its_end_tells_nothing) {
    settings.edit([&](session_settings& s) { s.record.folder = kit::temp_path(L"멈춘 녹음"); });
    const int ended_before = recordings_ended;
    std::wstring message;
    const std::time_t now = std::time(nullptr);
    ASSERT_TRUE(add_schedule(schedule_record, now + 1, now + 3, false, false, message));
    ASSERT_TRUE(kit::wait_until([] { return record_window::open_one() && sessions().is_started(); }));
    // Comes as soon as the recording is seen to run, which is meant to fall before the end at now
    // + 3.
    record_window::open_one()->stop();
    schedule_entry entry;
    // The count is compared only after the schedule has gone. Compared straight after stop(), it
    // would also match if an event were still on its way.
    ASSERT_TRUE(kit::wait_until([&] { return !find_schedule(schedule_record, entry); }));
    EXPECT_EQ(recordings_ended, ended_before);
    ASSERT_TRUE(record_window::open_one()) << "without the close flag the window stays";
    // The handle is kept because open_one() can no longer be asked for it once the window has
    // closed.
    const HWND window = record_window::open_one()->hwnd;
    PostMessageW(window, WM_CLOSE, 0, 0);
    ASSERT_TRUE(kit::wait_until([&] { return !IsWindow(window); }));
}

// Starts a broadcast by hand and then schedules one over it. The schedule must not restart what is
// already running, yet it still ends it at its own end time.
TEST_F(schedule, a_broadcast_already_on_the_air_is_left_running_and_ended_at_the_end) {
    kit::icecast server;
    cast_to(server);
    const HWND window = first_component<session_manager>()->open_cast_window();
    ASSERT_TRUE(window);
    kit::activate(window);
    // This click puts the broadcast on the air, as the wait after it confirms. The schedule is
    // added only once the session has started, so that it meets a running broadcast.
    kit::click(kit::point_in(window, 95, 22));
    ASSERT_TRUE(kit::wait_until([] { return sessions().is_started(); }));
    const int ended_before = broadcasts_ended;

    std::wstring message;
    const std::time_t now = std::time(nullptr);
    ASSERT_TRUE(add_schedule(schedule_cast, now + 1, now + 3, false, false, message));
    // Once true it stays true: a single poll that finds the session stopped is remembered even if
    // the session is running again at the next one.
    std::atomic<bool> interrupted = false;
    ASSERT_TRUE(kit::wait_until([&] {
        interrupted = interrupted || !sessions().is_started();
        // Watches until one second after the scheduled start and one second before the end, so
        // that the start falls inside the watched span and the stop does not.
        return std::time(nullptr) >= now + 2;
    }));
    EXPECT_FALSE(interrupted);
    ASSERT_TRUE(kit::wait_until([] { return !sessions().is_started(); }));
    EXPECT_GE(std::time(nullptr), now + 3);
    // Waited for separately, since the session may be seen as stopped a moment before the event is
    // counted.
    EXPECT_TRUE(kit::wait_until([&] { return broadcasts_ended == ended_before + 1; }));
    EXPECT_TRUE(IsWindow(window)) << "without the close flag the window stays";
    PostMessageW(window, WM_CLOSE, 0, 0);
    ASSERT_TRUE(kit::wait_until([&] { return !IsWindow(window); }));
}

// An hour or a minute beyond the clock's would carry into the next day or hour, which the dialog never showed.
TEST_F(schedule, the_dialog_refuses_an_hour_or_a_minute_that_the_clock_has_not) {
    constexpr const wchar_t* hours = L"시간은 0에서 23 사이로 입력하십시오";
    constexpr const wchar_t* minutes = L"분은 0에서 59 사이로 입력하십시오";
    // Fields 1061 and 1067 take hours, 1063 and 1069 minutes. 24 and 60 are the first values past
    // each range. 4294967296 is 2 to the power of 32, which would become a valid 0 if it were cut
    // to 32 bits, and an empty field must not pass for 0 either.
    const struct row {
        int field;
        std::string typed;
        const wchar_t* message;
    } rows[] = {
        {1061, "24", hours},           {1063, "60", minutes}, {1067, "99", hours},
        {1069, "4294967296", minutes}, {1061, "", hours},
    };
    // Two hours ahead, so that the recording does not begin while the dialog is being worked.
    const std::time_t start = std::time(nullptr) + 2 * hour;
    const HWND window = open_record_window_scheduled_at(start);
    ASSERT_TRUE(window);
    std::vector<std::wstring> said;
    kit::meanwhile([&] { kit::click(kit::point_in(window, 211, 31)); },
                   [&] {
                       const HWND dialog = kit::wait_for_window(L"녹음 예약 수정");
                       kit::activate(dialog);
                       for (const row& row : rows) {
                           const HWND edit = GetDlgItem(dialog, row.field);
                           // What the field held is kept and put back at the end of each round, so
                           // that every row meets a dialog in which only its own field is wrong.
                           wchar_t shown[32] = {};
                           GetWindowTextW(edit, shown, 32);
                           kit::click(kit::centre_of(edit));
                           // Selects the whole text, so that the typed digits replace it instead
                           // of joining it and one BackSpace empties the field.
                           SendMessageW(edit, EM_SETSEL, 0, -1);
                           // Longer than the field is wide: as another program would put it in.
                           if (row.typed.empty())
                               kit::press_key("BackSpace");
                           else if (row.typed.size() <= 2)
                               kit::type_text(row.typed);
                           else
                               SetWindowTextW(edit, std::wstring(row.typed.begin(), row.typed.end()).c_str());
                           // Posted and not sent: the press brings up a message box, and a sent
                           // message would not return until that box was closed, which is for the
                           // lines below to do.
                           PostMessageW(dialog, WM_COMMAND, MAKEWPARAM(1072, BN_CLICKED), 0);
                           const HWND box = kit::wait_for_window(
                               [&](HWND each) { return each != dialog && kit::title_of(each) == L"VuMo Player"; });
                           wchar_t text[128] = {};
                           // 0xFFFF is the id that a system message box gives to its text.
                           GetDlgItemTextW(box, 0xFFFF, text, 128);
                           said.push_back(text);
                           PostMessageW(box, WM_COMMAND, IDOK, 0);
                           // The old box must be gone before the next round looks for one, or it
                           // could be found again. A failure here leaves only this lambda, and the
                           // dialog then stays open.
                           ASSERT_TRUE(kit::wait_until([&] { return !IsWindow(box); }));
                           SetWindowTextW(edit, shown);
                       }
                       // Leaves by the other button, not by the one that stores. The times read
                       // back below must then be those that the schedule started with.
                       PostMessageW(dialog, WM_COMMAND, MAKEWPARAM(1073, BN_CLICKED), 0);
                   });
    // The texts are compared out here, after the dialog has closed. If the lambda gave up early
    // there are fewer of them than rows, and at() then throws where an index would read past the
    // end.
    for (std::size_t index = 0; index < std::size(rows); ++index)
        EXPECT_EQ(said.at(index), rows[index].message) << rows[index].field << " " << rows[index].typed;
    schedule_entry entry;
    ASSERT_TRUE(find_schedule(schedule_record, entry));
    EXPECT_EQ(entry.start, start);
    EXPECT_EQ(entry.end, start + hour);
    PostMessageW(window, WM_CLOSE, 0, 0);
    ASSERT_TRUE(kit::wait_until([&] { return !IsWindow(window); }));
}

// Opens the dialog from the record window, compares what it shows with the stored schedule, and
// then cancels the schedule through the dialog's own button.
TEST_F(schedule, the_window_s_button_opens_the_dialog_which_shows_the_schedule_and_cancels_it) {
    const std::time_t start = std::time(nullptr) + 2 * hour;
    const HWND window = open_record_window_scheduled_at(start);
    ASSERT_TRUE(window);
    kit::screenshot(L"record_window_with_schedule_button", window);
    std::wstring shown_minute, cancelled;
    // Both start as the opposite of what is expected, so the checks fail if the dialog is never
    // read.
    bool play_checked = false, close_checked = true;
    kit::meanwhile([&] { kit::click(kit::point_in(window, 211, 31)); },
                   [&] {
                       const HWND dialog = kit::wait_for_window(L"녹음 예약 수정");
                       kit::activate(dialog);
                       kit::screenshot(L"record_schedule_dialog", dialog);
                       // Also receives the text of the message box further down. That text has 12
                       // characters, so it fits with its terminator in 16.
                       wchar_t text[16] = {};
                       GetDlgItemTextW(dialog, 1063, text, 16);
                       shown_minute = text;
                       play_checked = IsDlgButtonChecked(dialog, 1076) == BST_CHECKED;
                       close_checked = IsDlgButtonChecked(dialog, 1075) == BST_CHECKED;
                       // The button that cancels the schedule. It answers with a message box, so
                       // the press is posted to let this side go on and close that box.
                       PostMessageW(dialog, WM_COMMAND, MAKEWPARAM(1077, BN_CLICKED), 0);
                       const HWND box = kit::wait_for_window(
                           [&](HWND each) { return each != dialog && kit::title_of(each) == L"VuMo Player"; });
                       GetDlgItemTextW(box, 0xFFFF, text, 16);
                       cancelled = text;
                       PostMessageW(box, WM_COMMAND, IDOK, 0);
                   });
    // The dialog shows local time, so the expected minute goes through the same conversion. The
    // number has no leading zero: five past the hour is compared as 5, not 05.
    std::tm local{};
    localtime_s(&local, &start);
    EXPECT_EQ(shown_minute, std::to_wstring(local.tm_min));
    EXPECT_TRUE(play_checked);
    EXPECT_FALSE(close_checked);
    EXPECT_EQ(cancelled, L"예약이 취소 되었습니다");
    schedule_entry entry;
    EXPECT_FALSE(find_schedule(schedule_record, entry));
    PostMessageW(window, WM_CLOSE, 0, 0);
    ASSERT_TRUE(kit::wait_until([&] { return !IsWindow(window); }));
}

} // namespace
