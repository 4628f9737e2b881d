// What the track tests share: the library's menu groups and actions, its message boxes, and ffprobe's packets.
#pragma once

#include <windows.h>

#include "contracts/action_set.h"
#include "contracts/menu_group.h"

#include <string>
#include <string_view>
#include <vector>

// The static components of the library under test.
menu_group& menu_named(std::wstring_view name);
action_set& actions_of(const GUID& set_id);

// For the user's side of `kit::meanwhile`: waits for a message box, presses one of its buttons and returns its text.
std::wstring answer_message_box(int button = IDOK);

// Presses the window's button for a file dialog, chooses `path` there, and closes the window as soon as the dialog has
// gone: the dialog lets messages through for a moment after it has closed, and the window may go then.
void choose_then_close(HWND window, int button, const std::wstring& path);

// ffprobe's hash of each audio packet, in file order.
std::vector<std::string> packet_hashes(const std::wstring& file);
