// The walk of a new user through every menu item of every library: each window that an item opens is photographed,
// kept as build/win64/screenshots/walk_*.png, and must show the whole text of its labels and buttons.
#include "common/core/text.h"
#include "contracts/menu_group.h"
#include "tests/kit/imports.h"
#include "tests/ui/dialogs/dialog_support.h"

#include <iostream>
#include <map>
#include <set>

namespace {

HINSTANCE WINAPI open_in_the_shell(HWND, const wchar_t*, const wchar_t*, const wchar_t*, const wchar_t*, int) {
    return reinterpret_cast<HINSTANCE>(INT_PTR{33});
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
    const std::wstring track = tone_file(L"track", 440, 30);
    walk state;
    current = &state;
    const UINT_PTR answerer =
        SetTimer(nullptr, 0, 250, [](HWND, UINT, UINT_PTR, DWORD) CALLBACK { current->answer_modal(); });

    for (auto group : components<menu_group>()) {
        for (int index = 0; index < group->get_count(); ++index) {
            const wchar_t* caption = nullptr;
            group->get_caption(index, &caption);
            const std::wstring text =
                caption ? std::wstring(caption).substr(0, std::wstring_view(caption).find(L'\t')) : L"";
            if (text.empty() || text == L"-" || text.ends_with(L"-") || text == L"종료" || group->is_disabled(index))
                continue;
            if (window.list().count() == 0)
                window.list().add(track.c_str());
            const auto before = kit::visible_windows_without_tips(GetCurrentProcessId());
            state.known = {before.begin(), before.end()};
            state.item = std::wstring(group->get_name()) + L"_" + text;
            group->execute(index, {window.list().entry_at(0)});
            kit::pump_for(600);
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
