// Working the player's dialogs, which run in the test's own process.
#pragma once

#include <windows.h>

#include <commctrl.h>

#include "tests/kit/desktop.h"
#include "tests/ui/main_window/main_window_support.h"

using texts = std::vector<std::wstring>;

// By the command numbers of the menus.
enum class menu_command { options = 26, about = 27, file_info = 31, find = 36 };

void run(menu_command command);
// Runs the command, and waits until its modeless dialog has the keyboard.
HWND open_dialog(menu_command command, const wchar_t* title);
[[nodiscard]] bool wait_until_closed(HWND window);

std::wstring text_of(HWND dialog, int id);
void set_text(HWND dialog, int id, const std::wstring& text);
bool is_ticked(HWND dialog, int id);
// As a click would, but done when it returns.
void press(HWND dialog, int id);

texts column_of(HWND list, int column);
void select_row(HWND list, int row);

using kit::message_shown_by;

// Whether a label or button shows all of its text in its client rectangle: labels wrap, buttons have one line.
bool shows_its_whole_text(HWND control);
// False where the system would have to break a line of a label inside a word: the line is wider than the label and
// has a space, at which it could have been broken before.
bool breaks_lines_only_at_spaces(HWND control);
// Whether a drop-down list shows each of its choices whole beside its arrow; other controls pass.
bool shows_its_choices_whole(HWND control);
