// The walk of a new user through every menu item of every library: each window that an item opens is photographed,
// kept as build/win64/screenshots/walk_*.png, and must show the whole text of its labels and buttons. Each item runs
// in the same scene, one in which it has something to act on, and unless it is disabled or a choice already made it
// must change something that the user can see.
#include "common/core/text.h"
#include "contracts/menu_group.h"
#include "tests/kit/fixtures.h"
#include "tests/kit/imports.h"
#include "tests/kit/tools.h"
#include "tests/ui/dialogs/dialog_support.h"

#include <iostream>
#include <map>
#include <set>

namespace {

std::atomic<int> shell_openings = 0;

// The files of the walk's playlist; what the items write into them is seen too.
std::vector<std::wstring> tracks_of_the_walk;

// Tracks whose Korean tags are stored in the legacy code page within Latin-1 frames, as old rippers wrote them, so
// that a charset conversion has something to convert ("똠" lies outside EUC-KR) and a gain removal something to remove.
// The list order is the order of no sort key.
std::vector<std::wstring> make_tracks_of_the_walk() {
    std::vector<std::wstring> paths;
    for (int rank : {2, 4, 0, 3, 1})
        paths.push_back(
            kit::fixtures::named(format_wide(L"%d 트랙.mp3", rank), kit::fixtures::mp3(kit::tone(440, 30, 0.25))));
    kit::python(R"(
from mutagen.id3 import ID3, TIT2, TPE1, TALB, TCON, TXXX
legacy = lambda text: text.encode('cp949').decode('latin1')
for path in sys.argv[1:]:
    rank = path.rsplit('/', 1)[-1][0]
    tag = ID3()
    tag.add(TIT2(encoding=0, text=legacy(rank + ' 똠방각하')))
    tag.add(TPE1(encoding=0, text=legacy(rank + ' 가수')))
    tag.add(TALB(encoding=0, text=legacy(rank + ' 앨범')))
    tag.add(TCON(encoding=0, text=legacy(rank + ' 가요')))
    tag.add(TXXX(encoding=0, desc='REPLAYGAIN_TRACK_GAIN', text='-3.00 dB'))
    tag.save(path, v2_version=3)
)",
                kit::command(paths.begin(), paths.end()));
    return paths;
}

constexpr int selected_rows = 4;
constexpr int mini_player_command = 24;

void open_the_mini_player() {
    for (auto group : components<menu_group>())
        for (int index = 0; index < group->get_count(); ++index)
            if (group->get_command_id(index) == mini_player_command && !group->is_checked(index))
                group->execute(index, {});
}

std::vector<list_info*> selected_entries(bool main) {
    playlist& list = *core::get_player(main)->get_active_playlist();
    std::vector<list_info*> entries;
    for (int row = 0; row < selected_rows && row < list.count(); ++row)
        entries.push_back(list.entry_at(row));
    return entries;
}

// Groups whose items each choose one state, which an item already chosen has nothing left to do: before an item of
// such a group, the user chose `choice` in it, or `otherwise` when that is the item.
constexpr struct {
    std::wstring_view group, choice, otherwise;
} earlier_choices[] = {
    {L"Equalizer", L"Equalizer|Preset|Rock|Crisp", L"Equalizer|Preset|환경 효과|Wide"},
    // The playlist already reads the tags in the system's code page; the user has tried another one.
    {L"IConv Convert", L"문자열 코드 변환|대한민국 - JOHAB", L"문자열 코드 변환|일본 - SHIFT-JIS"},
};

void make_an_earlier_choice(menu_group& group, std::wstring_view item) {
    for (const auto& earlier : earlier_choices) {
        if (group.get_name() != earlier.group)
            continue;
        const std::wstring_view choice = item == earlier.choice ? earlier.otherwise : earlier.choice;
        for (int index = 0; index < group.get_count(); ++index) {
            const wchar_t* caption = nullptr;
            group.get_caption(index, &caption);
            if (caption == choice)
                group.execute(index, selected_entries(true));
        }
    }
}

// Puts back what an item may act on, so that each item meets the same state: the mini player open, and in it and in
// the middle one of three playlists the tracks in seven rows (one twice, one whose file is missing) that play in order,
// the first four rows selected, the fifth paused 10 s in, the third queued; the volume halfway, and an earlier
// choice in the item's group.
void set_the_scene(running_window& window, menu_group& group, const std::wstring& item) {
    static const std::wstring missing = kit::temp_path(L"사라진 트랙.mp3");
    open_the_mini_player();
    play_manager& main_player = window.player();
    while (main_player.playlist_count() < 3)
        main_player.add_playlist(L"목록", false);
    // Showing another list, even the same one again, drops the selection.
    if (playlist* middle = main_player.playlist_at(1); middle != main_player.get_active_playlist())
        main_player.set_active_playlist(middle->get_id());
    std::vector<HWND> views;
    for (HWND shown : kit::visible_windows_without_tips(GetCurrentProcessId()))
        for (HWND rows : child_windows(shown))
            if (has_window_class(rows, WC_LISTVIEWW) && IsWindowVisible(rows))
                views.push_back(rows);
    // The rows on show follow their list a moment later, and a selection made before then would be lost.
    const auto views_show = [&](int count) {
        return kit::wait_until([&] {
            return std::ranges::all_of(views,
                                       [&](HWND rows) { return SendMessageW(rows, LVM_GETITEMCOUNT, 0, 0) == count; });
        });
    };
    for (bool main : {true, false}) {
        play_manager& player = *core::get_player(main);
        player.stop(stop_reason::command);
        player.get_active_playlist()->clear();
        player.set_volume(play_manager::full_volume / 2);
        player.set_play_order(play_order::sequential);
    }
    ASSERT_TRUE(views_show(0));
    for (bool main : {true, false}) {
        playlist& list = *core::get_player(main)->get_active_playlist();
        for (const std::wstring& track : tracks_of_the_walk)
            list.add(track.c_str());
        list.add(tracks_of_the_walk.front().c_str());
        list_info record{.path = missing};
        list.add_entries({&record});
    }
    const int rows_in_a_list = int(tracks_of_the_walk.size()) + 2;
    ASSERT_TRUE(views_show(rows_in_a_list));
    for (bool main : {true, false}) {
        play_manager& player = *core::get_player(main);
        playlist& list = *player.get_active_playlist();
        player.set_playing_playlist(list.get_id());
        player.play(list_info(*list.entry_at(selected_rows)));
        ASSERT_TRUE(kit::wait_until([&] { return player.is_playing(); }));
        player.seek(10);
        ASSERT_TRUE(kit::wait_until([&] { return player.get_position() >= 10; }));
        player.toggle_pause();
        player.queue_add({list.entry_at(2)}, &list);
    }
    make_an_earlier_choice(group, item);
    // The rows follow the track that starts playing; the selection comes after that.
    kit::pump_messages();
    for (HWND rows : views)
        for (int row = 0; row < rows_in_a_list; ++row) {
            LVITEMW state{.state = UINT(row < selected_rows ? LVIS_SELECTED : 0),
                          .stateMask = LVIS_SELECTED | LVIS_FOCUSED};
            SendMessageW(rows, LVM_SETITEMSTATE, row, reinterpret_cast<LPARAM>(&state));
        }
    kit::pump_for(100);
}

HINSTANCE WINAPI open_in_the_shell(HWND, const wchar_t*, const wchar_t*, const wchar_t*, const wchar_t*, int) {
    ++shell_openings;
    return reinterpret_cast<HINSTANCE>(INT_PTR{33});
}

// What a user may see of the program: its windows, the states of the menu items, both players and their lists, the
// rows selected, the files of the walk, what it hands to the shell and the clipboard.
std::vector<std::wstring> what_is_seen() {
    std::vector<std::wstring> seen;
    for (HWND window : kit::visible_windows_without_tips(GetCurrentProcessId())) {
        const RECT place = screen_rect_of(window);
        seen.push_back(format_wide(L"%s|%s|%d,%d,%d,%d|%d|%x", kit::class_of(window), kit::title_of(window), place.left,
                                   place.top, place.right, place.bottom, int(IsWindowEnabled(window)),
                                   unsigned(GetWindowLongPtrW(window, GWL_EXSTYLE) & WS_EX_TOPMOST)));
    }
    std::sort(seen.begin(), seen.end());
    for (auto group : components<menu_group>())
        for (int index = 0; index < group->get_count(); ++index)
            seen.push_back(format_wide(L"%s %d: %d%d%d", group->get_name(), index, int(group->is_checked(index)),
                                       int(group->is_radio_checked(index)), int(group->is_disabled(index))));
    for (bool main : {true, false}) {
        play_manager* shown = core::get_player(main);
        if (!shown || !shown->get_active_playlist())
            continue; // the mini player, closed
        play_manager& player = *shown;
        std::vector<list_info*> queue;
        std::vector<playlist*> owners;
        player.get_queue(queue, owners);
        const std::optional<list_info> current = player.get_current();
        seen.push_back(format_wide(L"player %d%d%d %u %d at %d s of %s, %zu queued, showing %s",
                                   int(player.is_playing()), int(player.is_paused()), int(player.get_mute()),
                                   player.get_volume(), int(player.get_play_order()), int(player.get_position()),
                                   current ? current->entry_id : L"", queue.size(),
                                   or_empty(player.get_active_playlist()->get_id())));
        for (playlist* list : player.get_playlists()) {
            seen.push_back(format_wide(L"list %s %d", or_empty(list->get_id()), list->count()));
            for (int row = 0; row < list->count(); ++row) {
                const list_info& entry = *list->entry_at(row);
                seen.push_back(
                    format_wide(L"%s|%s|%s|%s|%s", entry.path, entry.title, entry.artist, entry.album, entry.genre));
            }
        }
    }
    for (HWND window : kit::visible_windows_without_tips(GetCurrentProcessId()))
        for (HWND rows : child_windows(window))
            if (has_window_class(rows, WC_LISTVIEWW)) {
                std::wstring marks;
                for (int row = 0, count = int(SendMessageW(rows, LVM_GETITEMCOUNT, 0, 0)); row < count; ++row)
                    marks += SendMessageW(rows, LVM_GETITEMSTATE, row, LVIS_SELECTED | LVIS_FOCUSED) ? L'x' : L'.';
                seen.push_back(format_wide(L"rows %s from %d", marks, int(SendMessageW(rows, LVM_GETTOPINDEX, 0, 0))));
            }
    for (const std::wstring& file : tracks_of_the_walk)
        seen.push_back(
            format_wide(L"file %zu", kit::exists(file) ? std::hash<std::string>{}(kit::read_file(file)) : 0));
    seen.push_back(format_wide(L"shell %d, clipboard %u", shell_openings.load(), GetClipboardSequenceNumber()));
    return seen;
}

bool is_file_dialog(HWND window) {
    for (HWND child : child_windows(window))
        if (has_window_class(child, L"SHELLDLL_DefView") || has_window_class(child, L"SysTreeView32") ||
            has_window_class(child, L"ComboBoxEx32"))
            return true;
    return false;
}

// The texts that do not fit, in the window and in the dialogs within it.
void collect_clipped(HWND window, const std::wstring& name, std::vector<std::string>& clipped) {
    for (HWND child : child_windows(window)) {
        if (!IsWindowVisible(child))
            continue;
        if (!shows_its_whole_text(child))
            clipped.push_back(
                to_utf8(format_wide(L"%s: control %d \"%s\"", name, GetDlgCtrlID(child), window_text(child))));
        if (has_window_class(child, L"#32770"))
            collect_clipped(child, name, clipped);
    }
}

std::wstring file_name_of(std::wstring text) {
    for (wchar_t& c : text)
        if (wcschr(L"|/\\:*?\"<>\t", c))
            c = L'_';
    return text;
}

struct walk {
    std::wstring item;
    std::set<HWND> known;
    std::map<HWND, DWORD> first_seen;
    std::set<HWND> photographed;
    std::vector<std::string> clipped;
    int photos = 0;

    void look_at(HWND window) {
        photographed.insert(window);
        const std::wstring title = kit::title_of(window);
        const std::wstring name =
            file_name_of(L"walk_" + item + L"_" + (title.empty() ? kit::class_of(window) : title));
        kit::screenshot(name, window);
        ++photos;
        std::cout << "walk: " << to_utf8(item) << " -> \"" << to_utf8(title) << "\" " << to_utf8(kit::class_of(window))
                  << '\n';
        if (!is_file_dialog(window))
            collect_clipped(window, item + L" > " + title, clipped);
    }

    // A dialog that holds the keyboard is looked at once it has been painted, and then closed.
    void answer_modal() {
        for (HWND front : kit::visible_windows_without_tips(GetCurrentProcessId())) {
            const HWND owner = GetWindow(front, GW_OWNER);
            if (!owner || IsWindowEnabled(owner) || !IsWindowEnabled(front) || known.contains(front))
                continue;
            const DWORD now = GetTickCount();
            auto [seen, is_new] = first_seen.emplace(front, now);
            if (now - seen->second < 500)
                continue;
            if (!photographed.contains(front))
                look_at(front);
            PostMessageW(front, WM_CLOSE, 0, 0);
        }
    }
};

walk* current = nullptr;

} // namespace

TEST(walk, every_menu_item_opens_a_window_whose_texts_fit) {
    running_window window;
    for (const wchar_t* library : {L"vumo_ui.dll", L"vumo_utility.dll"})
        kit::replace_import(library, L"shell32.dll", "ShellExecuteW", reinterpret_cast<void*>(open_in_the_shell));
    tracks_of_the_walk = make_tracks_of_the_walk();
    walk state;
    current = &state;
    std::vector<std::string> silent;
    const UINT_PTR answerer =
        SetTimer(nullptr, 0, 250, [](HWND, UINT, UINT_PTR, DWORD) CALLBACK { current->answer_modal(); });

    for (auto group : components<menu_group>()) {
        for (int index = 0; index < group->get_count(); ++index) {
            const wchar_t* caption = nullptr;
            group->get_caption(index, &caption);
            const std::wstring text =
                caption ? std::wstring(caption).substr(0, std::wstring_view(caption).find(L'\t')) : L"";
            if (text.empty() || text == L"-" || text.ends_with(L"-") || text == L"종료")
                continue;
            state.item = std::wstring(group->get_name()) + L"_" + text;
            // A shuffle may keep the order by chance, so it is given three tries.
            for (int tries = text.ends_with(L"무작위") ? 3 : 1; tries > 0; --tries) {
                set_the_scene(window, *group, text);
                // A choice already made shows its mark and has nothing left to do.
                if (group->is_disabled(index) || group->is_radio_checked(index))
                    break;
                const auto before = kit::visible_windows_without_tips(GetCurrentProcessId());
                state.known = {before.begin(), before.end()};
                const std::vector<std::wstring> seen_before = what_is_seen();
                const std::size_t looked_at = state.photographed.size(), met = state.first_seen.size();
                const bool of_the_mini_player = group->get_menu_position() >= menu_position::miniplayer;
                group->execute(index, selected_entries(!of_the_mini_player));
                kit::pump_for(600);
                const bool acted = what_is_seen() != seen_before || state.photographed.size() != looked_at ||
                                   state.first_seen.size() != met;
                if (acted)
                    break;
                if (tries == 1)
                    silent.push_back(to_utf8(state.item)), std::cout << "walk: silent " << to_utf8(state.item) << '\n';
            }
            for (HWND opened : kit::visible_windows_without_tips(GetCurrentProcessId())) {
                if (state.known.contains(opened) || state.photographed.contains(opened))
                    continue;
                kit::activate(opened);
                kit::pump_for(300);
                state.look_at(opened);
                PostMessageW(opened, WM_CLOSE, 0, 0);
                EXPECT_TRUE(kit::wait_until([&] { return !IsWindowVisible(opened); })) << to_utf8(state.item);
            }
            ASSERT_TRUE(IsWindowEnabled(window.main)) << to_utf8(state.item);
        }
    }
    KillTimer(nullptr, answerer);
    EXPECT_GE(state.photos, 40);
    EXPECT_THAT(state.clipped, testing::IsEmpty());
    EXPECT_THAT(silent, testing::IsEmpty()) << "items that neither act nor are disabled";
}

namespace {

std::vector<HWND> open_menus() {
    std::vector<HWND> menus;
    for (HWND window : kit::visible_windows())
        if (kit::class_of(window) == L"#32768")
            menus.push_back(window);
    return menus;
}

int highlighted_item(HMENU menu) {
    for (int item = 0, count = GetMenuItemCount(menu); item < count; ++item)
        if (GetMenuState(menu, item, MF_BYPOSITION) & MF_HILITE)
            return item;
    return -1;
}

// Opens a menu through `open`, photographs it, and walks down its items with the keys, photographing each submenu.
int photograph_menu(const std::wstring& name, const std::function<void()>& open) {
    int photos = 0;
    kit::meanwhile([&] {
        open();
        const HWND window = kit::wait_for_window(L"#32768");
        const auto menu = reinterpret_cast<HMENU>(SendMessageW(window, MN_GETHMENU, 0, 0));
        kit::pump_for(200);
        kit::screenshot(L"walk_menu_" + name, window);
        ++photos;
        for (int last = -1;;) {
            kit::press_key("Down");
            const int item = highlighted_item(menu);
            if (item <= last)
                break;
            last = item;
            if (!GetSubMenu(menu, item))
                continue;
            kit::press_key("Right");
            if (!kit::wait_until([] { return open_menus().size() == 2; }))
                break;
            kit::pump_for(200);
            kit::screenshot(format_wide(L"walk_menu_%s_%d", name, item), open_menus().front());
            ++photos;
            kit::press_key("Escape");
            if (!kit::wait_until([] { return open_menus().size() == 1; }))
                break;
        }
        kit::press_key("Escape");
        EXPECT_TRUE(kit::wait_until([] { return open_menus().empty(); })) << to_utf8(name);
    });
    return photos;
}

} // namespace

TEST(walk, the_menus_of_the_player_and_its_list_open_with_their_submenus) {
    running_window window;
    window.list().add(tone_file(L"track", 440, 30).c_str());
    int photos = 0;
    for (int menu = 0; const skin_sprite& button : main_sheet::menus)
        photos += photograph_menu(format_wide(L"player_%d", menu++), [&] { click_on(window.main, button); });
    for (auto [name, button] : {std::pair{L"add", &playlist_sheet::add},
                                {L"remove", &playlist_sheet::remove},
                                {L"sort", &playlist_sheet::sort},
                                {L"manage", &playlist_sheet::manage}})
        photos += photograph_menu(std::wstring(L"list_") + name, [&] { click_on(window.list_window, *button); });
    const HWND rows = FindWindowExW(window.list_window, nullptr, WC_LISTVIEWW, nullptr);
    ASSERT_TRUE(rows);
    RECT row{.left = LVIR_BOUNDS};
    SendMessageW(rows, LVM_GETITEMRECT, 0, reinterpret_cast<LPARAM>(&row));
    photos += photograph_menu(
        L"list_row", [&] { kit::click(kit::point_in(rows, 60, (row.top + row.bottom) / 2), kit::button::right); });
    EXPECT_GE(photos, 20);
}

namespace {

// The first list, tree or list box within the window that shows a row, and the middle of that row.
std::optional<POINT> first_row_in(HWND window) {
    for (HWND child : child_windows(window)) {
        if (!IsWindowVisible(child))
            continue;
        RECT row{};
        bool shown = false;
        if (has_window_class(child, WC_LISTVIEWW)) {
            row.left = LVIR_LABEL;
            shown = SendMessageW(child, LVM_GETITEMRECT, 0, reinterpret_cast<LPARAM>(&row));
        } else if (has_window_class(child, WC_TREEVIEWW)) {
            const auto root = reinterpret_cast<HTREEITEM>(SendMessageW(child, TVM_GETNEXTITEM, TVGN_ROOT, 0));
            *reinterpret_cast<HTREEITEM*>(&row) = root;
            shown = root && SendMessageW(child, TVM_GETITEMRECT, TRUE, reinterpret_cast<LPARAM>(&row));
        } else if (has_window_class(child, WC_LISTBOXW)) {
            shown = SendMessageW(child, LB_GETCOUNT, 0, 0) > 0 &&
                    SendMessageW(child, LB_GETITEMRECT, 0, reinterpret_cast<LPARAM>(&row)) != LB_ERR;
        }
        if (shown)
            return kit::point_in(child, (row.left + std::min(row.right, row.left + 60)) / 2,
                                 (row.top + row.bottom) / 2);
        if (const auto inner = first_row_in(child))
            return inner;
    }
    return std::nullopt;
}

} // namespace

// The menus that a right click opens in the lists of the tool windows.
TEST(walk, the_lists_of_the_tool_windows_open_their_menus) {
    running_window window;
    window.list().add(tone_file(L"track", 440, 30).c_str());
    std::vector<std::wstring> with_menu;
    const DWORD player_thread = GetCurrentThreadId();
    for (auto group : components<menu_group>()) {
        for (int index = 0; index < group->get_count(); ++index) {
            const wchar_t* caption = nullptr;
            group->get_caption(index, &caption);
            const std::wstring item = caption ? caption : L"";
            if (!item.starts_with(L"라이브러리|") && !item.starts_with(L"찾기") && item != L"변환 / 시디리핑")
                continue;
            const auto before = kit::visible_windows_without_tips(GetCurrentProcessId());
            kit::meanwhile([&] { group->execute(index, {window.list().entry_at(0)}); },
                           [&] {
                               const HWND opened = kit::wait_for_window([&](HWND candidate) {
                                   return std::ranges::find(before, candidate) == before.end() &&
                                          GetWindowThreadProcessId(candidate, nullptr) == player_thread;
                               });
                               kit::activate(opened);
                               if (const auto row = first_row_in(opened)) {
                                   kit::click(*row, kit::button::right);
                                   if (kit::wait_until([] { return !open_menus().empty(); }, 1000)) {
                                       kit::pump_for(200);
                                       kit::screenshot(L"walk_menu_" + file_name_of(item), open_menus().front());
                                       with_menu.push_back(item);
                                       kit::press_key("Escape");
                                   }
                               }
                               PostMessageW(opened, WM_CLOSE, 0, 0);
                               EXPECT_TRUE(kit::wait_until([&] { return !IsWindowVisible(opened); }));
                           });
        }
    }
    for (const std::wstring& item : with_menu)
        std::cout << "walk: menu of " << to_utf8(item) << '\n';
    EXPECT_GE(with_menu.size(), 3u) << "conversion, album list and stations";
}
