// A restless user inside the player: any menu item or action of any library, and much playing, skipping and seeking.
// A menu or dialog that a command waits in is cancelled.
#include "common/core/config_section.h"
#include "common/core/core.h"
#include "common/core/handles.h"
#include "common/core/text.h"
#include "common/ui/window.h"
#include "contracts/action_set.h"
#include "contracts/app_lifecycle.h"
#include "contracts/menu_group.h"
#include "contracts/module.h"
#include "contracts/play_manager.h"
#include "contracts/playlist.h"
#include "tests/kit/crash_report.h"
#include "tests/kit/desktop.h"
#include "tests/stress/command_report.h"
#include "tests/stress/run_length.h"

#include <commctrl.h>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <map>
#include <psapi.h>
#include <random>
#include <set>
#include <span>
#include <tlhelp32.h>

namespace {

constexpr UINT command_interval_ms = 25;
constexpr int hang_ms = 8000;
constexpr int longest_list = 60, most_lists = 5;
constexpr int mini_player_command = 24;
// These end the player or start another program.
constexpr std::wstring_view spared_captions[] = {L"종료", L"홈페이지", L"탐색기 열기"};
constexpr std::wstring_view spared_submenus[] = {L"유틸리티|"};

std::mt19937 random;

int count_handles(const std::function<bool(HANDLE)>& is_open, int step) {
    int count = 0;
    for (std::intptr_t value = step; value < 0x4000; value += step)
        count += is_open(reinterpret_cast<HANDLE>(value));
    return count;
}

// What the heaps hold, less what they keep free: they seldom give memory back, so a leak shows here first.
// The walk holds each heap's lock, and every thread that allocates from it waits meanwhile. No block is smaller than
// two pointers, and each lies in memory that the process has written, so a walk that returns twice as many blocks as
// that memory could hold is going round: it stops there, and the report says where, for the test to fail on.
std::size_t bytes_in_heaps(std::size_t written_bytes) {
    const std::size_t most_blocks = written_bytes / sizeof(void*) + 4096;
    HANDLE heaps[64];
    const DWORD count = std::min<DWORD>(GetProcessHeaps(std::size(heaps), heaps), std::size(heaps));
    std::size_t bytes = 0;
    for (HANDLE heap : std::span(heaps, count)) {
        HeapLock(heap);
        PROCESS_HEAP_ENTRY entry{};
        std::size_t blocks = 0;
        while (blocks <= most_blocks && HeapWalk(heap, &entry)) {
            bytes += entry.wFlags & PROCESS_HEAP_ENTRY_BUSY ? entry.cbData : 0;
            ++blocks;
        }
        HeapUnlock(heap);
        if (blocks > most_blocks) {
            command_report& report = shared_report();
            if (!report.endless_heap_walk[0])
                std::snprintf(report.endless_heap_walk, std::size(report.endless_heap_walk),
                              "the walk of heap %p went on past %zu blocks, at %p, after %ls", heap, most_blocks,
                              entry.lpData, report.last_command);
            break;
        }
    }
    return bytes;
}

// The windows on show, such as the main window in its small form or with its headphone page and the speakers on it.
std::wstring describe_layout() {
    std::vector<std::wstring> shown;
    EnumThreadWindows(
        GetCurrentThreadId(),
        [](HWND window, LPARAM shown) CALLBACK -> BOOL {
            if (!IsWindowVisible(window))
                return TRUE;
            // A skin's outline is the window's region: it tells the skin even while the window is minimized, when
            // the size that it had or will have is not known.
            RECT outline{};
            if (GetWindowRgnBox(window, &outline) == ERROR)
                GetWindowRect(window, &outline);
            int controls = 0;
            EnumChildWindows(
                window,
                [](HWND child, LPARAM controls) CALLBACK -> BOOL {
                    *reinterpret_cast<int*>(controls) += IsWindowVisible(child);
                    return TRUE;
                },
                LPARAM(&controls));
            reinterpret_cast<std::vector<std::wstring>*>(shown)->push_back(
                kit::class_of(window) + L" " + std::to_wstring(outline.right - outline.left) + L"x" +
                std::to_wstring(outline.bottom - outline.top) + L" with " + std::to_wstring(controls) + L" controls");
            return TRUE;
        },
        LPARAM(&shown));
    std::ranges::sort(shown);
    std::wstring text;
    for (const std::wstring& window : shown)
        text += (text.empty() ? L"" : L", ") + window;
    return text;
}

int layout_index(std::wstring_view layout) {
    command_report& report = shared_report();
    layout = layout.substr(0, std::size(report.layouts[0]) - 1);
    const int count = report.layout_count;
    for (int index = 0; index < count; ++index)
        if (layout == report.layouts[index])
            return index;
    if (count == std::ssize(report.layouts))
        return -1;
    lstrcpynW(report.layouts[count], std::wstring(layout).c_str(), std::size(report.layouts[count]));
    return report.layout_count++;
}

// Wine does not keep the figures of GetProcessHandleCount and GetGuiResources.
resource_use measure() {
    DWORD flags;
    resource_use use{.handles = count_handles([&](HANDLE value) { return GetHandleInformation(value, &flags); }, 4),
                     .drawing_objects = count_handles(GetObjectType, 1)};
    const unique_handle threads(CreateToolhelp32Snapshot(TH32CS_SNAPTHREAD, 0));
    THREADENTRY32 thread{.dwSize = sizeof thread};
    for (bool more = Thread32First(threads.get(), &thread); more; more = Thread32Next(threads.get(), &thread))
        use.threads += thread.th32OwnerProcessID == GetCurrentProcessId();
    EnumThreadWindows(
        GetCurrentThreadId(), [](HWND, LPARAM count) CALLBACK -> BOOL { return ++*reinterpret_cast<int*>(count); },
        reinterpret_cast<LPARAM>(&use.windows));
    PROCESS_MEMORY_COUNTERS memory{};
    GetProcessMemoryInfo(GetCurrentProcess(), &memory, sizeof memory);
    use.memory_kb = int(memory.PagefileUsage >> 10);
    use.heap_kb = int(bytes_in_heaps(memory.PagefileUsage) >> 10);
    use.layout = layout_index(describe_layout());
    return use;
}

bool announce(const wchar_t* caption) {
    const std::wstring_view text = or_empty(caption), name = text.substr(0, text.find(L'\t'));
    command_report& report = shared_report();
    if (report.last_command[0] && lstrcmpW(report.last_command, or_empty(caption)) != 0)
        lstrcpynW(report.recent_commands[report.commands_logged++ % std::size(report.recent_commands)],
                  report.last_command, std::size(report.last_command));
    lstrcpynW(report.last_command, or_empty(caption), std::size(report.last_command));
    return !name.empty() && !name.ends_with(L'-') && std::ranges::count(spared_captions, name) == 0 &&
           std::ranges::none_of(spared_submenus, [&](std::wstring_view submenu) { return name.starts_with(submenu); });
}

std::vector<list_info*> some_entries(bool of_main_player) {
    playlist* list = core::get_player(of_main_player)->get_active_playlist();
    std::vector<list_info*> chosen;
    if (list)
        std::ranges::sample(list->get_entries(), std::back_inserter(chosen), random() % 4, random);
    return chosen;
}

template <class Kind>
component_ptr<Kind> any_component() {
    int index = random() % core::enum_count_component(Kind::kind);
    return find_component<Kind>([&](Kind&) { return index-- == 0; });
}

void run_menu_item() {
    const auto group = any_component<menu_group>();
    if (group->get_count() == 0)
        return;
    const int index = random() % group->get_count();
    const wchar_t* caption = nullptr;
    group->get_caption(index, &caption);
    if (announce(caption) && !group->is_disabled(index))
        group->execute(index, some_entries(group->get_menu_position() < menu_position::miniplayer));
}

void run_action() {
    const auto set = any_component<action_set>();
    const int index = random() % set->get_count();
    const wchar_t* caption = nullptr;
    set->get_caption(index, &caption);
    if (announce(caption))
        set->execute(index, {});
}

// Their controls would end the session on the desk; closing them is harmless.
constexpr std::wstring_view spared_windows[] = {L"전원 관리"};

// Controls that rightly change nothing in a state that the run keeps meeting. The queue's buttons stop with no row
// chosen, or with the first row chosen for "up" and the last for "down", as the user's Ctrl+Up and Ctrl+Down do. The
// options' reset sets the page on show to its defaults, and a page already at them shows no change.
constexpr std::wstring_view quiet_controls[] = {L"재생 큐|위로", L"재생 큐|아래로", L"재생 큐|지우기",
                                                L"환경 설정|리셋"};

// A group box only frames other controls, and a radio button already chosen has nothing left to do.
bool is_pressable(HWND child) {
    if (kit::class_of(child) != L"Button")
        return true;
    const auto type = GetWindowLongW(child, GWL_STYLE) & BS_TYPEMASK;
    const bool radio = type == BS_RADIOBUTTON || type == BS_AUTORADIOBUTTON;
    return type != BS_GROUPBOX && !(radio && SendMessageW(child, BM_GETCHECK, 0, 0) == BST_CHECKED);
}

std::vector<HWND> children_of(HWND window) {
    std::vector<HWND> found;
    EnumChildWindows(
        window,
        [](HWND child, LPARAM found) CALLBACK -> BOOL {
            if (IsWindowVisible(child) && IsWindowEnabled(child) && is_pressable(child))
                reinterpret_cast<std::vector<HWND>*>(found)->push_back(child);
            return TRUE;
        },
        reinterpret_cast<LPARAM>(&found));
    return found;
}

// Notes the windows whose controls were used, for the test to tell.
void note_window(const std::wstring& title) {
    command_report& report = shared_report();
    const int count = std::min<int>(report.window_count, std::size(report.windows));
    for (int index = 0; index < count; ++index)
        if (title == report.windows[index])
            return;
    if (count < std::ssize(report.windows)) {
        lstrcpynW(report.windows[count], title.c_str(), std::size(report.windows[count]));
        ++report.window_count;
    }
}

// Ticks while a command waits in a menu or a dialog that it opened.
int waiting_ticks = 0;
// Windows made or activated, such as a message box or a file dialog that came and went while a control was pressed.
int windows_shown = 0;

LRESULT CALLBACK count_windows_shown(int code, WPARAM wparam, LPARAM lparam) {
    if (code == HCBT_ACTIVATE ||
        (code == HCBT_CREATEWND && !(reinterpret_cast<CBT_CREATEWNDW*>(lparam)->lpcs->style & WS_CHILD)))
        ++windows_shown;
    return CallNextHookEx(nullptr, code, wparam, lparam);
}

// The rows ticked in a list view with check boxes, which "select all" and "select none" change.
int ticked_rows(HWND list) {
    if (!(SendMessageW(list, LVM_GETEXTENDEDLISTVIEWSTYLE, 0, 0) & LVS_EX_CHECKBOXES))
        return 0;
    int ticked = 0;
    const auto count = int(SendMessageW(list, LVM_GETITEMCOUNT, 0, 0));
    for (int row = 0; row < count; ++row)
        ticked += (SendMessageW(list, LVM_GETITEMSTATE, row, LVIS_STATEIMAGEMASK) >> 12) == 2;
    return ticked;
}

void describe_controls(HWND window, std::vector<std::wstring>& seen) {
    for (HWND child = GetWindow(window, GW_CHILD); child; child = GetWindow(child, GW_HWNDNEXT)) {
        const std::wstring name = kit::class_of(child);
        auto ask = [&](UINT message, WPARAM wparam = 0) { return int(SendMessageW(child, message, wparam, 0)); };
        int state = 0, count = 0;
        if (name == L"Button")
            state = ask(BM_GETCHECK);
        else if (name == L"ComboBox")
            state = ask(CB_GETCURSEL), count = ask(CB_GETCOUNT);
        else if (name == L"ListBox")
            state = ask(LB_GETCURSEL), count = ask(LB_GETCOUNT);
        else if (name == WC_LISTVIEWW)
            state = ask(LVM_GETSELECTEDCOUNT) * 100000 + ticked_rows(child), count = ask(LVM_GETITEMCOUNT);
        else if (name == WC_TREEVIEWW)
            state = ask(TVM_GETNEXTITEM, TVGN_CARET), count = ask(TVM_GETCOUNT);
        else if (name == WC_TABCONTROLW)
            state = ask(TCM_GETCURSEL);
        seen.push_back(format_wide(L"%s %s %d%d %d %d", name, kit::title_of(child), int(IsWindowVisible(child)),
                                   int(IsWindowEnabled(child)), state, count));
        describe_controls(child, seen);
    }
}

BOOL CALLBACK describe_window(HWND window, LPARAM seen) {
    if (IsWindowVisible(window)) {
        const RECT place = screen_rect_of(window);
        reinterpret_cast<std::vector<std::wstring>*>(seen)->push_back(
            format_wide(L"%s|%s|%d,%d,%d,%d|%d", kit::class_of(window), kit::title_of(window), place.left, place.top,
                        place.right, place.bottom, int(IsWindowEnabled(window))));
    }
    return TRUE;
}

// What a user can see change after pressing a control: the windows on show or shown for a while, the controls of the
// one pressed, the players and their lists, and the clipboard.
std::vector<std::wstring> what_is_seen(HWND pressed) {
    std::vector<std::wstring> seen;
    EnumThreadWindows(GetCurrentThreadId(), describe_window, reinterpret_cast<LPARAM>(&seen));
    if (IsWindow(pressed))
        describe_controls(pressed, seen);
    for (bool main : {true, false}) {
        play_manager& player = *core::get_player(main);
        seen.push_back(format_wide(L"%d%d %u %d", int(player.is_playing()), int(player.is_paused()),
                                   player.get_volume(), int(player.get_play_order())));
        for (playlist* list : player.get_playlists())
            seen.push_back(format_wide(L"%s %d", or_empty(list->get_id()), list->count()));
    }
    seen.push_back(format_wide(L"%u %d %d", GetClipboardSequenceNumber(), waiting_ticks, windows_shown));
    return seen;
}

// A control may rightly do nothing in one state, such as a delete button over an empty list; one that is pressed
// again and again and never changes anything is dead.
void note_effect(const std::wstring& control, bool changed) {
    constexpr int presses_to_be_dead = 3;
    static std::map<std::wstring, int> silent_presses;
    static std::set<std::wstring> lively;
    if (changed)
        lively.insert(control);
    else
        ++silent_presses[control];
    command_report& report = shared_report();
    int count = 0;
    for (const auto& [each, presses] : silent_presses)
        if (presses >= presses_to_be_dead && !lively.contains(each) && count < std::ssize(report.silent_controls))
            lstrcpynW(report.silent_controls[count++], each.c_str(), std::size(report.silent_controls[0]));
    report.silent_count = count;
}

// What a user does in a window that a command opened, such as the library's and the tools' windows: presses a
// button, ticks a box, or chooses in a list, a tree, a tab or a drop-down.
void use_any_control() {
    std::vector<HWND> windows;
    EnumThreadWindows(
        GetCurrentThreadId(),
        [](HWND window, LPARAM windows) CALLBACK -> BOOL {
            if (IsWindowVisible(window) && IsWindowEnabled(window) && kit::class_of(window) != L"VuMoMainWindow")
                reinterpret_cast<std::vector<HWND>*>(windows)->push_back(window);
            return TRUE;
        },
        reinterpret_cast<LPARAM>(&windows));
    std::erase_if(windows, [](HWND window) { return std::ranges::count(spared_windows, kit::title_of(window)) > 0; });
    if (windows.empty())
        return;
    const HWND window = windows[random() % windows.size()];
    const std::vector<HWND> controls = children_of(window);
    if (controls.empty())
        return;
    const HWND control = controls[random() % controls.size()];
    const std::wstring name = kit::class_of(control), title = kit::title_of(window);
    if (!announce((title + L"|" + kit::title_of(control)).c_str()) ||
        std::ranges::count(spared_captions, kit::title_of(control)) > 0)
        return;
    const HWND parent = GetParent(control);
    const auto id = WPARAM(GetDlgCtrlID(control));
    const std::vector<std::wstring> seen_before = what_is_seen(window);
    const auto tell = [&](WORD code) { SendMessageW(parent, WM_COMMAND, MAKEWPARAM(id, code), LPARAM(control)); };
    if (name == L"Button") {
        SendMessageW(control, BM_CLICK, 0, 0);
        // A skinned button posts its command, and what it does is seen only once that has been carried out.
        for (MSG message; PeekMessageW(&message, parent, WM_COMMAND, WM_COMMAND, PM_REMOVE);)
            DispatchMessageW(&message);
    } else if (name == L"ComboBox") {
        // An empty list offers nothing to choose, as an empty tree or tab row does.
        const auto count = SendMessageW(control, CB_GETCOUNT, 0, 0);
        if (count <= 0)
            return;
        SendMessageW(control, CB_SETCURSEL, random() % count, 0);
        tell(CBN_SELCHANGE);
    } else if (name == L"ListBox") {
        const auto count = SendMessageW(control, LB_GETCOUNT, 0, 0);
        if (count <= 0)
            return;
        SendMessageW(control, LB_SETCURSEL, random() % count, 0);
        tell(LBN_SELCHANGE);
    } else if (name == WC_LISTVIEWW) {
        const auto count = SendMessageW(control, LVM_GETITEMCOUNT, 0, 0);
        if (count <= 0)
            return;
        const int chosen = int(random() % count);
        LVITEMW item{.state = LVIS_SELECTED | LVIS_FOCUSED, .stateMask = LVIS_SELECTED | LVIS_FOCUSED};
        SendMessageW(control, LVM_SETITEMSTATE, chosen, LPARAM(&item));
        NMITEMACTIVATE activated{.hdr = {control, id, UINT(random() % 2 ? NM_DBLCLK : NM_RCLICK)}, .iItem = chosen};
        SendMessageW(parent, WM_NOTIFY, id, LPARAM(&activated));
    } else if (name == WC_TREEVIEWW) {
        auto item = HTREEITEM(SendMessageW(control, TVM_GETNEXTITEM, TVGN_ROOT, 0));
        for (int steps = random() % 20; item && steps > 0; --steps)
            if (const auto next = HTREEITEM(SendMessageW(control, TVM_GETNEXTITEM, TVGN_NEXTVISIBLE, LPARAM(item))))
                item = next;
        // Choosing the item already chosen, as in a tree of one item, is no use of the tree.
        if (!item || item == HTREEITEM(SendMessageW(control, TVM_GETNEXTITEM, TVGN_CARET, 0)))
            return;
        SendMessageW(control, TVM_SELECTITEM, TVGN_CARET, LPARAM(item));
    } else if (name == WC_TABCONTROLW) {
        const auto count = SendMessageW(control, TCM_GETITEMCOUNT, 0, 0);
        if (count <= 0)
            return;
        SendMessageW(control, TCM_SETCURSEL, random() % count, 0);
        NMHDR changed{control, id, UINT(TCN_SELCHANGE)};
        SendMessageW(parent, WM_NOTIFY, id, LPARAM(&changed));
    } else {
        return;
    }
    ++shared_report().controls_used;
    note_window(title);
    if (std::ranges::count(quiet_controls, title + L"|" + kit::title_of(control)) == 0)
        note_effect(format_wide(L"%s|%s (%d)", title, kit::title_of(control), int(id)),
                    what_is_seen(window) != seen_before);
}

void open_mini_player() {
    for (auto group : components<menu_group>())
        for (int index = 0; index < group->get_count(); ++index)
            if (group->get_command_id(index) == mini_player_command && !group->is_checked(index))
                group->execute(index, {});
}

// Keeps the lists from running dry and from growing, which would look like a leak.
void restock(play_manager& player) {
    if (player.playlist_count() > most_lists)
        player.remove_playlist(player.get_active_playlist()->get_id());
    playlist& list = *player.get_active_playlist();
    if (list.count() > longest_list)
        list.clear();
    if (list.count() < 3)
        list.add_folder(config_section(L"random_commands").read(L"music").c_str(),
                        L"mp3;ogg;flac;m4a;tta;wma;wav;cue;zip", false);
}

void operate(play_manager& player) {
    announce(L"transport");
    restock(player);
    playlist& list = *player.get_active_playlist();
    if (!player.is_playing()) {
        player.set_playing_playlist(list.get_id());
        return player.play(list_info(*list.entry_at(random() % list.count())));
    }
    const std::function<void()> commands[] = {
        [&] { player.next(); },
        [&] { player.previous(); },
        [&] { player.seek(random() % 400 / 100.0); },
        [&] { player.seek_relative(1); },
        [&] { player.is_paused() || random() % 4 == 0 ? player.toggle_pause() : void(); },
        [&] { player.set_volume(random() % play_manager::full_volume); },
    };
    commands[random() % std::size(commands)]();
}

void run_any_command() {
    const unsigned chance = random() % 10;
    if (chance < 2)
        return run_menu_item();
    if (chance < 3)
        return run_action();
    if (chance < 4)
        return use_any_control();
    open_mini_player();
    operate(*core::get_player(chance < 7));
}

void cancel_what_waits() {
    EndMenu();
    if (HWND front = GetActiveWindow();
        front && GetWindow(front, GW_OWNER) && !IsWindowEnabled(GetWindow(front, GW_OWNER)))
        PostMessageW(front, WM_CLOSE, 0, 0);
}

std::vector<HWND> dialogs_of_this_thread() {
    std::vector<HWND> dialogs;
    EnumThreadWindows(
        GetCurrentThreadId(),
        [](HWND window, LPARAM dialogs) CALLBACK -> BOOL {
            if (kit::class_of(window) == L"#32770")
                reinterpret_cast<std::vector<HWND>*>(dialogs)->push_back(window);
            return TRUE;
        },
        reinterpret_cast<LPARAM>(&dialogs));
    return dialogs;
}

// The dialogs that commands made; one whose owner is hidden, as the main window is beside the mini player, is hidden
// with it.
std::vector<HWND> made_by_commands;

// Dialogs that commands opened and left open are no leak, so a sample waits until they are closed, the spared ones
// too. Some, such as the recording window, have no owner. A question that closing raised, such as whether to save
// edits, is answered no. True while any is still there.
bool close_what_was_left_open() {
    std::erase_if(made_by_commands, [](HWND window) { return !IsWindow(window); });
    bool any = false;
    for (HWND window : dialogs_of_this_thread())
        if (IsWindowVisible(window) || std::ranges::count(made_by_commands, window) > 0) {
            if (GetDlgItem(window, IDNO))
                PostMessageW(window, WM_COMMAND, IDNO, 0);
            else
                PostMessageW(window, WM_CLOSE, 0, 0);
            any = true;
        }
    return any;
}

void CALLBACK on_tick(HWND, UINT, UINT_PTR, DWORD) {
    constexpr int most_closing_ticks = 40;
    static bool command_is_running = false;
    static int closing_ticks = -1;
    command_report& report = shared_report();
    if (command_is_running) {
        ++waiting_ticks;
        return cancel_what_waits();
    }
    if (closing_ticks >= 0) {
        announce(L"closing dialogs");
        if (close_what_was_left_open() && ++closing_ticks < most_closing_ticks)
            return;
        report.samples[report.sample_count] = measure(), ++report.sample_count;
        closing_ticks = -1;
    }
    // The pauses let tracks end by themselves.
    if (!report.wanted || GetTickCount() / 1000 % 10 >= 8)
        return;
    command_is_running = true;
    const std::vector<HWND> before = dialogs_of_this_thread();
    run_any_command();
    for (HWND window : dialogs_of_this_thread())
        if (std::ranges::count(before, window) == 0 && std::ranges::count(made_by_commands, window) == 0)
            made_by_commands.push_back(window);
    command_is_running = false;
    report.both_playing += core::get_player(true)->is_playing() && core::get_player(false)->is_playing();
    if (++report.commands % report.commands_per_sample == 0 && report.sample_count < std::ssize(report.samples))
        closing_ticks = 0;
}

class restless_user : public static_component<app_lifecycle> {
    void on_init() override { kit::report_crashes(); }
    void on_start() override {
        if (shared_report().wanted)
            kit::report_hang(shared_report().commands, hang_ms);
        random.seed(stress_seed());
        hook_ = SetWindowsHookExW(WH_CBT, count_windows_shown, nullptr, GetCurrentThreadId());
        timer_ = SetTimer(nullptr, 0, command_interval_ms, on_tick);
    }
    void on_main_window_destroy() override {
        KillTimer(nullptr, timer_);
        if (hook_)
            UnhookWindowsHookEx(hook_);
    }

    UINT_PTR timer_ = 0;
    HHOOK hook_ = nullptr;
};

static_component_registrar<restless_user> user;

} // namespace
