#include "common/services/menu_tree.h"

#include "common/services/key_names.h"
#include "common/services/menu_arrangement.h"
#include "common/ui/window.h"

#include <windowsx.h>

#include <utility>

namespace {

constexpr UINT_PTR scroll_timer = 0x5C20; // apart from the tree view's own timers
constexpr UINT scroll_interval_ms = 100;

// A dynamic group without items holds a place, but has nothing to show.
bool is_placeholder(const menu_node& node) {
    return node.children.empty() && node.placed.item.item_index == menu_item_ref::no_item;
}

} // namespace

void menu_tree::fill() {
    select_item(nullptr);
    delete_all_items();
    entries_.clear();
    for (int index = 0; index < menu_count; ++index) {
        const menu_node& menu = menu_arrangement::instance().top_nodes[index];
        add_children(add(TVI_ROOT, menu.name, {role::menu, index}), menu, index);
    }
    select_set_first_visible(get_root_item());
}

menu_tree::entry* menu_tree::entry_of(HTREEITEM item) {
    return item ? reinterpret_cast<entry*>(get_item_data(item)) : nullptr;
}

std::wstring menu_tree::text_of(HTREEITEM item) const {
    std::wstring text;
    get_item_text(item, text);
    return text;
}

std::wstring menu_tree::path_of(HTREEITEM item) const {
    HTREEITEM parent = get_parent_item(item);
    return parent && get_parent_item(parent) ? path_of(parent) + L'|' + text_of(item) : text_of(item);
}

std::vector<HTREEITEM> menu_tree::leaves(HTREEITEM parent) const {
    std::vector<HTREEITEM> found;
    for (HTREEITEM item = parent ? get_child_item(parent) : get_root_item(); item; item = get_next_sibling_item(item)) {
        std::vector<HTREEITEM> below = get_child_item(item) ? leaves(item) : std::vector{item};
        found.insert(found.end(), below.begin(), below.end());
    }
    return found;
}

void menu_tree::begin_drag(HTREEITEM item) {
    SetFocus(hwnd);
    select_item(item);
    SetCapture(hwnd);
    SetTimer(hwnd, scroll_timer, scroll_interval_ms, nullptr);
    dragging_ = true;
    last_hover_ = nullptr;
}

LRESULT menu_tree::window_proc(UINT message, WPARAM wparam, LPARAM lparam) {
    if (dragging_ && message == WM_MOUSEMOVE) {
        drag_to({GET_X_LPARAM(lparam), GET_Y_LPARAM(lparam)});
    } else if (dragging_ && message == WM_TIMER && wparam == scroll_timer) {
        scroll_towards_cursor();
    } else if (dragging_ && message == WM_LBUTTONUP) {
        ReleaseCapture();
    } else if (dragging_ && message == WM_CAPTURECHANGED) {
        dragging_ = false;
        KillTimer(hwnd, scroll_timer);
    } else {
        return tree_ctrl::window_proc(message, wparam, lparam);
    }
    return 0;
}

HTREEITEM menu_tree::add(HTREEITEM parent, const std::wstring& text, entry what) {
    const auto data = reinterpret_cast<LPARAM>(&entries_.emplace_back(std::move(what)));
    return insert_item(TVIF_TEXT | TVIF_PARAM, text.c_str(), 0, 0, 0, 0, data, parent, TVI_LAST);
}

void menu_tree::add_children(HTREEITEM parent, const menu_node& node, int menu_index) {
    const menu_node* separator = nullptr;
    for (const menu_node& child : node.children) {
        if (child.is_separator() && !separator)
            separator = &child;
        if (child.is_separator() || is_placeholder(child))
            continue;
        if (const menu_node* pending = std::exchange(separator, nullptr); pending && get_child_item(parent))
            add(parent, pending->name, {role::separator, menu_index, pending->placed.item});
        if (auto [name, key] = split_caption(child.name); child.children.empty())
            add(parent, name, {role::item, menu_index, child.placed.item, key});
        else
            add_children(add(parent, child.name, {role::submenu, menu_index}), child, menu_index);
    }
    // Without children it would pass for an item.
    if (get_child_item(parent))
        expand(parent, TVE_EXPAND);
    else
        delete_item(parent);
}

void menu_tree::drag_to(POINT point) {
    const RECT area = client_rect_of(hwnd);
    const bool inside = PtInRect(&area, point);
    SetCursor(LoadCursorW(nullptr, inside ? IDC_SIZENS : IDC_ARROW));
    unsigned flags = 0;
    HTREEITEM dragged = get_selected_item(), hover = inside ? hit_test(point, &flags) : nullptr;
    if (!dragged || !hover || hover == dragged || hover == std::exchange(last_hover_, hover))
        return;
    HTREEITEM parent = get_parent_item(dragged);
    if (!parent || parent != get_parent_item(hover))
        return;
    // Before the sibling under the mouse, or behind the last one.
    HTREEITEM after = get_next_sibling_item(hover) ? get_prev_sibling_item(hover) : hover;
    select_item(copy(dragged, parent, after ? after : TVI_FIRST));
    delete_item(dragged);
}

void menu_tree::scroll_towards_cursor() {
    POINT cursor;
    GetCursorPos(&cursor);
    ScreenToClient(hwnd, &cursor);
    const RECT area = client_rect_of(hwnd);
    if (cursor.x >= area.left && cursor.x < area.right && (cursor.y < area.top || cursor.y >= area.bottom))
        send(WM_VSCROLL, cursor.y < area.top ? SB_LINEUP : SB_LINEDOWN);
}

HTREEITEM menu_tree::copy(HTREEITEM item, HTREEITEM parent, HTREEITEM after) {
    HTREEITEM twin =
        insert_item(TVIF_TEXT | TVIF_PARAM, text_of(item).c_str(), 0, 0, 0, 0, get_item_data(item), parent, after);
    for (HTREEITEM child = get_child_item(item); child; child = get_next_sibling_item(child))
        copy(child, twin, TVI_LAST);
    return twin;
}
