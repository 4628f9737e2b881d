/*
 * Runs the player's menu items directly through the registered menu groups and checks what they do
 * to the player, the list and the windows. Tests find an item by command number through
 * numbered_items() or by caption through item_named(), which searches the same numbered items. The
 * first test loads the libraries without a main window, and the others work on a running_window.
 * Items that open a modal dialog block until it closes, so a timer or a second set of steps has to
 * answer them meanwhile. Folders sent to the shell are recorded in opened_in_the_shell instead of
 * being opened.
 */
#include "common/core/text.h"
#include "tests/ui/main_window/main_window_support.h"

#include "contracts/action_set.h"
#include "contracts/main_window.h"
#include "contracts/menu_group.h"
#include "tests/kit/imports.h"

#include <map>

namespace {

// One menu entry: a group and the position inside it, which is not the command number. The group
// pointer does not own, so an item is good only while the component lives.
struct item {
    menu_group* group;
    int index;

    void run(const std::vector<list_info*>& selection = {}) const { group->execute(index, selection); }
};

// By command number.
std::multimap<int, item> numbered_items() {
    // A multimap, so that two entries with the same number are both kept and count() can show the
    // clash; a plain map would silently drop the second.
    std::multimap<int, item> items;
    for (auto group : components<menu_group>())
        for (int index = 0; index < group->get_count(); ++index)
            if (const int command = group->get_command_id(index); command > 0)
                items.emplace(command, item{group.get(), index});
    return items;
}

// A folder opened in the shell gets a window of another program, which takes the activation from the player's dialogs.
std::vector<std::wstring> opened_in_the_shell;
// Takes the place of ShellExecuteW through a bare pointer, so its parameters and calling
// convention must match exactly. It returns 33 because ShellExecuteW reports success with a value
// above 32.
HINSTANCE WINAPI open_in_the_shell(HWND, const wchar_t*, const wchar_t* file, const wchar_t*, const wchar_t*, int) {
    opened_in_the_shell.emplace_back(file ? file : L"");
    return reinterpret_cast<HINSTANCE>(INT_PTR{33});
}

item item_named(std::wstring_view name) {
    for (auto [command, candidate] : numbered_items()) {
        const wchar_t* caption = nullptr;
        candidate.group->get_caption(candidate.index, &caption);
        // What follows a tab in a caption is not compared, so "Name\tCtrl+N" is found as "Name".
        // Without a tab, find gives npos and substr keeps the whole text. If two items share a
        // caption, the one with the lowest number wins, as the map is ordered by number.
        if (const std::wstring_view text = caption; text.substr(0, text.find(L'\t')) == name)
            return candidate;
    }
    throw std::runtime_error("no such menu item");
}

} // namespace

TEST(standard_menus, each_command_has_one_number_and_does_nothing_without_the_window) {
    kit::loaded_libraries libraries(kit::stage::initialised);
    const auto items = numbered_items();
    for (int command = 1; command <= 76; ++command) {
        // Must stop the test on failure: the next line dereferences what find() returns, which for
        // a missing number would be end().
        ASSERT_EQ(items.count(command), 1u) << command;
        items.find(command)->second.run();
    }
    for (auto set : components<action_set>())
        for (int index = 0; index < set->get_count(); ++index)
            set->execute(index, {});

    EXPECT_THAT(kit::visible_windows_without_tips(GetCurrentProcessId()), testing::IsEmpty());
    EXPECT_EQ(first_component<main_window>()->get_hwnd(), nullptr);
}

TEST(standard_menus, marks_follow_the_commands) {
    running_window window;
    for (auto name : {L"음소거", L"재생 목록", L"이퀄라이저", L"헤드폰", L"미니 플레이어", L"항상 위"}) {
        const item toggle = item_named(name);
        const bool before = toggle.group->is_checked(toggle.index);
        toggle.run();
        // Compared with the state before rather than with true, as some of these may start
        // switched on.
        EXPECT_NE(toggle.group->is_checked(toggle.index), before) << name;
    }
    EXPECT_TRUE(window.player().get_mute());
    EXPECT_FALSE(IsWindowVisible(window.list_window));
    EXPECT_NE(first_component<main_window>()->get_mini_player_hwnd(), nullptr);
    auto is_on_top = [&] { return (GetWindowLongW(window.main, GWL_EXSTYLE) & WS_EX_TOPMOST) != 0; };
    kit::activate(window.main);
    EXPECT_TRUE(is_on_top());
    item_named(L"항상 위").run();
    EXPECT_FALSE(is_on_top());

    item_named(L"무작위 재생").run();
    EXPECT_EQ(window.player().get_play_order(), play_order::random);
    click_on(window.main, main_sheet::play_orders[0]);
    const item first = item_named(L"전체");
    // The order was changed with a button of the window, not through the menu, and the menu's mark
    // must follow all the same. The click goes through the message queue, hence the wait.
    EXPECT_TRUE(kit::wait_until([&] { return first.group->is_radio_checked(first.index); }));
}

TEST(standard_menus, list_items_act_on_the_selection_or_on_the_whole_list) {
    running_window window;
    for (auto name : {L"C:\\b.mp3", L"C:\\c.mp3", L"C:\\a.mp3"})
        window.add_record(name);

    // The files go in as b, c, a and the sort makes them a, b, c. Deleting entry 0 then removes a
    // and leaves b in front; had the sort done nothing, b would be gone and c in front.
    item_named(L"정렬|파일명").run();
    item_named(L"선택곡 삭제").run({window.list().entry_at(0)});
    ASSERT_EQ(window.list().count(), 2);
    EXPECT_EQ(window.list().entry_at(0)->path, L"C:\\b.mp3");

    // No selection is passed, and the item still empties the whole list.
    item_named(L"모두 삭제").run();
    EXPECT_EQ(window.list().count(), 0);
}

TEST(standard_menus, every_item_runs_and_whatever_it_asks_can_be_cancelled) {
    constexpr int exit_command = 5, last_standard_command = 76;
    running_window window;
    kit::replace_import(L"vumo_ui.dll", L"shell32.dll", "ShellExecuteW", reinterpret_cast<void*>(open_in_the_shell));
    const std::wstring track = tone_file(L"track", 440, 30);
    // Static, because a lambda without captures is needed to serve as a Windows callback, and such
    // a lambda can reach static variables but no locals.
    static int questions = 0;
    // Not only the active window: the explorer that one item opens takes the foreground.
    const UINT_PTR canceller = SetTimer(nullptr, 0, 500, [](HWND, UINT, UINT_PTR, DWORD) CALLBACK {
        // Runs even while an item is stuck in a modal dialog: the timer belongs to this thread and
        // no window, so the dialog's own message loop dispatches it.
        EnumThreadWindows(
            GetCurrentThreadId(),
            [](HWND front, LPARAM) CALLBACK -> BOOL {
                const HWND owner = GetWindow(front, GW_OWNER);
                // Marks a modal dialog: a visible, enabled window whose owner is disabled. Each
                // successful post adds one, so a dialog still open at the next tick counts again,
                // and the total is a lower bound check rather than an exact number.
                if (owner && !IsWindowEnabled(owner) && IsWindowVisible(front) && IsWindowEnabled(front))
                    questions += PostMessageW(front, WM_CLOSE, 0, 0);
                return TRUE;
            },
            0);
    });

    for (auto [command, each] : numbered_items()) {
        if (command == exit_command || command > last_standard_command || each.group->is_disabled(each.index))
            continue;
        // An item run earlier may have emptied the list, and entry_at(0) below needs an entry.
        if (window.list().count() == 0)
            window.list().add(track.c_str());
        each.run({window.list().entry_at(0)});
        kit::pump_messages();
        // A main window still disabled here would mean that a modal dialog was left behind, which
        // would spoil the items after it.
        ASSERT_TRUE(IsWindowEnabled(window.main)) << command;
    }
    KillTimer(nullptr, canceller);
    EXPECT_GE(questions, 13) << "open, add, custom sort, new, rename and save";
    // Exactly one call is expected, with the folder's closing backslash kept: for C:\x\track.wav
    // it is C:\x\.
    EXPECT_EQ(opened_in_the_shell, std::vector{track.substr(0, track.rfind(L'\\') + 1)}) << "the track's folder";

    item_named(L"종료").run();
    EXPECT_TRUE(kit::wait_until([&] { return !IsWindow(window.main); }));
}

// Without the cue input, as here, the sheet gives no track at all.
TEST(standard_menus, opening_a_cue_sheet_that_gives_no_track_says_so_and_keeps_the_list) {
    running_window window;
    ASSERT_TRUE(window.list().add(kit::fixtures::wav(kit::tone(440, 1)).c_str()));
    const std::wstring sheet =
        kit::temp_file(L"album.cue", "FILE \"gone.wav\" WAVE\r\n  TRACK 01 AUDIO\r\n    INDEX 01 00:00:00\r\n");
    std::wstring said;
    kit::meanwhile([&] { item_named(L"파일 열기").run(); },
                   [&] {
                       kit::activate(kit::wait_for_window(L"열기"));
                       kit::type_text(to_utf8(sheet));
                       kit::press_key("Return");
                       // #32770 is the class of Windows dialogs in general, the file dialog
                       // included, so the title is needed to tell the message box apart.
                       const HWND box = kit::wait_for_window([](HWND found) {
                           return kit::class_of(found) == L"#32770" && kit::title_of(found) == L"VuMo Player";
                       });
                       wchar_t text[500] = {};
                       GetDlgItemTextW(box, 0xFFFF, text, std::size(text)); // the message box's text
                       said = text;
                       PostMessageW(box, WM_COMMAND, IDOK, 0);
                   });
    EXPECT_EQ(kit::unshortened(said, {sheet}), L"큐 시트에서 곡을 찾지 못했습니다:\n" + sheet);
    EXPECT_EQ(window.list().count(), 1) << "nothing could be opened, so the list stays";
}
