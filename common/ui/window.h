#pragma once

#include <windows.h>

#include <string>
#include <vector>

#include "common/export.h"

// Small conveniences over plain window handles and rectangles.

constexpr int width_of(const RECT& rect) {
    return rect.right - rect.left;
}

constexpr int height_of(const RECT& rect) {
    return rect.bottom - rect.top;
}

constexpr RECT rect_at(int x, int y, int width, int height) {
    return {x, y, x + width, y + height};
}

// The signed coordinates in a mouse message.
constexpr POINT point_of(LPARAM lparam) {
    return {static_cast<short>(LOWORD(lparam)), static_cast<short>(HIWORD(lparam))};
}

VUMO_API RECT client_rect_of(HWND window);
VUMO_API RECT screen_rect_of(HWND window);

// A child's rectangle in its parent's client coordinates, and the way to set it.
VUMO_API RECT child_rect_of(HWND child);
VUMO_API void place_window(HWND window, const RECT& rect);
VUMO_API void resize_window(HWND window, int width, int height);

// Moves a window wholly onto its monitor: for a dialog that grows after the system has placed it.
VUMO_API void keep_on_screen(HWND window);

// A tree view's +/- buttons grow with the screen's text while its indent does not; this widens the indent with them,
// so that they keep clear of the labels. Other windows are left alone.
VUMO_API void give_tree_buttons_room(HWND tree);

VUMO_API std::wstring window_text(HWND window);

// Breaks the lines of a label that are wider than it at its spaces, so that the system does not break them inside a
// word, as it does with Hangul. A word wider than the label is left to the system.
VUMO_API void wrap_at_spaces(HWND label);
VUMO_API bool has_window_class(HWND window, const wchar_t* class_name);

// A list box's rows are as tall as its font's cell, in which Hangul reaches the top edge; this gives each row a little
// more, so that the first row is not cut by the border nor a row by the one above.
VUMO_API void give_rows_room(HWND list_box);

// The direct children, in tab order.
VUMO_API std::vector<HWND> child_windows(HWND parent);

// For a window that is being destroyed. Under Wine the common controls' static texts keep the font that they are given
// in a record that only an icon frees with its window, so they become icons and free it too.
VUMO_API void let_statics_free_their_fonts(HWND parent);

VUMO_API DWORD window_style(HWND window);
VUMO_API void change_style(HWND window, DWORD remove, DWORD add);
VUMO_API void change_extended_style(HWND window, DWORD remove, DWORD add);

// Takes away every kind of border and gives the room to the client area.
VUMO_API void remove_border(HWND window);

VUMO_API void release_capture_of(HWND window);
