// The desk's windows, mouse and keyboard. Input is real: it passes through the display and the window manager.
//
// Each action dispatches messages while it runs, but its effect may come later: follow it with wait_until. An action
// that opens a menu or a modal dialog of the calling thread returns only when that closes; do such things in
// `meanwhile`.
#pragma once

#include <windows.h>

#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace kit {

// The visible top-level windows, topmost first: of one process, or with 0 of all.
std::vector<HWND> visible_windows(DWORD process_id = 0);
// The same but the tips, which come and go with the pointer.
std::vector<HWND> visible_windows_without_tips(DWORD process_id = 0);
// A message box of the program's own that is shown, of one process or with 0 of all; null while none is. The dialogs
// of its windows have labels of the box's text's number too, but not its title.
HWND shown_box(DWORD process_id = 0);
// The text of the tooltip that is on the screen, if one is.
std::optional<std::wstring> shown_tip_text();
std::wstring title_of(HWND window);
std::wstring class_of(HWND window);
// Waits for a visible top-level window of any process, and throws if none comes. A menu's class is "#32768".
HWND wait_for_window(const std::function<bool(HWND)>& qualifies);
HWND wait_for_window(std::wstring_view title_part_or_class);
// Waits until the window is on the screen, in front, and has the keyboard. Do this before the first input.
void activate(HWND window);

// Points on the screen: the middle of a window or control, and a point of its client area.
POINT centre_of(HWND window);
POINT point_in(HWND window, int x, int y);

enum class button { left = 1, middle = 2, right = 3 };

void move_mouse(POINT to);
void click(POINT at, button pressed = button::left);
void double_click(POINT at);
void mouse_down(POINT at, button pressed = button::left);
void mouse_up(button released = button::left);
// Presses, moves in small steps and releases; safe to call from the thread that runs the drag's loop.
void drag(POINT from, POINT to, button pressed = button::left);
// Positive is away from the user.
void turn_wheel(POINT at, int notches);

// Keys have xdotool's names: "x", "Return", "ctrl+shift+F5", "XF86AudioPlay".
void press_key(const std::string& keys);
void key_down(const std::string& keys);
void key_up(const std::string& keys);
// UTF-8. ASCII is typed on the display's keyboard; other text, such as a path in Hangul, which that keyboard has no
// keys for, reaches the window that has the keyboard as characters that the system types.
void type_text(const std::string& text);

// Runs `user` on another thread while this one runs `program` and then dispatches messages until `user` is done:
// `meanwhile([&] { result = dialog.do_modal(); }, [] { activate(wait_for_window(L"열기")); press_key("Escape"); })`.
// An exception in `user` ends the test at once, since `program` would wait for ever, and says where `program` was: a
// wait in vain may be a program held up, which the watch of its window reports only once the hold has ended.
void meanwhile(const std::function<void()>& program, const std::function<void()>& user);
void meanwhile(const std::function<void()>& user);
// Runs `cause`, answers the message box that it must show, and returns the box's text. With a picture's name, a
// screenshot of the desk is kept while the box is up.
std::wstring message_shown_by(const std::function<void()>& cause, int answer = IDOK,
                              const wchar_t* caption = L"VuMo Player", const wchar_t* picture = nullptr);

} // namespace kit
