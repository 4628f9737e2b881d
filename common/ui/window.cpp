#include "common/ui/window.h"

#include <algorithm>
#include <iterator>

#include <commctrl.h>

namespace {

void change_bits(HWND window, int index, DWORD remove, DWORD add) {
    const auto bits = static_cast<DWORD>(GetWindowLongW(window, index));
    SetWindowLongW(window, index, static_cast<LONG>((bits & ~remove) | add));
}

} // namespace

RECT client_rect_of(HWND window) {
    RECT rect{};
    GetClientRect(window, &rect);
    return rect;
}

RECT screen_rect_of(HWND window) {
    RECT rect{};
    GetWindowRect(window, &rect);
    return rect;
}

RECT child_rect_of(HWND child) {
    RECT rect = screen_rect_of(child);
    MapWindowPoints(HWND_DESKTOP, GetParent(child), reinterpret_cast<POINT*>(&rect), 2);
    return rect;
}

void place_window(HWND window, const RECT& rect) {
    MoveWindow(window, rect.left, rect.top, width_of(rect), height_of(rect), TRUE);
}

void resize_window(HWND window, int width, int height) {
    SetWindowPos(window, nullptr, 0, 0, width, height, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
}

std::wstring window_text(HWND window) {
    std::wstring text(GetWindowTextLengthW(window), L'\0');
    text.resize(GetWindowTextW(window, text.data(), static_cast<int>(text.size()) + 1));
    return text;
}

bool has_window_class(HWND window, const wchar_t* class_name) {
    wchar_t actual[64];
    return GetClassNameW(window, actual, std::size(actual)) && _wcsicmp(actual, class_name) == 0;
}

void wrap_at_spaces(HWND label) {
    const std::wstring text = window_text(label);
    const LONG room = client_rect_of(label).right;
    if (text.empty() || room <= 0)
        return;
    const HDC dc = GetDC(label);
    const HGDIOBJ old_font = SelectObject(dc, reinterpret_cast<HFONT>(SendMessageW(label, WM_GETFONT, 0, 0)));
    const UINT flags =
        DT_CALCRECT | DT_SINGLELINE | DT_EXPANDTABS | ((window_style(label) & SS_NOPREFIX) ? DT_NOPREFIX : 0);
    const auto fits = [&](std::wstring_view part) {
        RECT needed{0, 0, room, 0};
        DrawTextW(dc, part.data(), int(part.size()), &needed, flags);
        return needed.right <= room;
    };
    std::wstring wrapped;
    std::wstring_view rest = text;
    while (!rest.empty()) {
        const std::size_t end = rest.find(L'\n');
        std::wstring_view line = rest.substr(0, end);
        rest = end == rest.npos ? std::wstring_view() : rest.substr(end + 1);
        while (!fits(line)) {
            std::size_t cut = line.npos;
            for (std::size_t space = line.find(L' '); space != line.npos && fits(line.substr(0, space));
                 space = line.find(L' ', space + 1))
                cut = space;
            const std::size_t kept = cut == line.npos ? line.npos : line.find_last_not_of(L' ', cut);
            const std::size_t next = cut == line.npos ? line.npos : line.find_first_not_of(L' ', cut);
            if (kept == line.npos || next == line.npos)
                break;
            wrapped.append(line.substr(0, kept + 1)).push_back(L'\n');
            line.remove_prefix(next);
        }
        wrapped.append(line);
        if (end != std::wstring_view::npos)
            wrapped.push_back(L'\n');
    }
    SelectObject(dc, old_font);
    ReleaseDC(label, dc);
    if (wrapped != text)
        SetWindowTextW(label, wrapped.c_str());
}

void give_rows_room(HWND list_box) {
    const HDC dc = GetDC(list_box);
    const HGDIOBJ old_font = SelectObject(dc, reinterpret_cast<HFONT>(SendMessageW(list_box, WM_GETFONT, 0, 0)));
    TEXTMETRICW metrics{};
    GetTextMetricsW(dc, &metrics);
    SelectObject(dc, old_font);
    ReleaseDC(list_box, dc);
    SendMessageW(list_box, LB_SETITEMHEIGHT, 0, metrics.tmHeight + metrics.tmExternalLeading + 4);
}

std::vector<HWND> child_windows(HWND parent) {
    std::vector<HWND> children;
    for (HWND child = GetWindow(parent, GW_CHILD); child; child = GetWindow(child, GW_HWNDNEXT))
        children.push_back(child);
    return children;
}

DWORD window_style(HWND window) {
    return static_cast<DWORD>(GetWindowLongW(window, GWL_STYLE));
}

void let_statics_free_their_fonts(HWND parent) {
    for (HWND child : child_windows(parent))
        if (has_window_class(child, L"Static"))
            change_style(child, SS_TYPEMASK, SS_ICON);
}

void change_style(HWND window, DWORD remove, DWORD add) {
    change_bits(window, GWL_STYLE, remove, add);
}

void change_extended_style(HWND window, DWORD remove, DWORD add) {
    change_bits(window, GWL_EXSTYLE, remove, add);
}

void remove_border(HWND window) {
    change_style(window, WS_BORDER | WS_THICKFRAME, 0);
    change_extended_style(window, WS_EX_CLIENTEDGE | WS_EX_STATICEDGE, 0);
    SetWindowPos(window, nullptr, 0, 0, 0, 0,
                 SWP_FRAMECHANGED | SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
}

void release_capture_of(HWND window) {
    if (window && GetCapture() == window)
        ReleaseCapture();
}

void give_tree_buttons_room(HWND tree) {
    constexpr int usual_pixels_per_inch = 96;
    if (!has_window_class(tree, WC_TREEVIEWW) || !(window_style(tree) & TVS_HASBUTTONS))
        return;
    const HDC screen = GetDC(nullptr);
    const int pixels_per_inch = GetDeviceCaps(screen, LOGPIXELSX);
    ReleaseDC(nullptr, screen);
    const auto indent = static_cast<int>(SendMessageW(tree, TVM_GETINDENT, 0, 0));
    if (const int wider = MulDiv(indent, pixels_per_inch, usual_pixels_per_inch); wider > indent)
        SendMessageW(tree, TVM_SETINDENT, wider, 0);
}

void keep_on_screen(HWND window) {
    MONITORINFO monitor{.cbSize = sizeof monitor};
    GetMonitorInfoW(MonitorFromWindow(window, MONITOR_DEFAULTTONEAREST), &monitor);
    const RECT rect = screen_rect_of(window), &room = monitor.rcWork;
    SetWindowPos(window, nullptr, std::max(room.left, std::min(rect.left, room.right - width_of(rect))),
                 std::max(room.top, std::min(rect.top, room.bottom - height_of(rect))), 0, 0,
                 SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
}
