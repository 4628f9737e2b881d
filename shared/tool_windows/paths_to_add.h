// The "추가" menu of the tool windows that take files: files, a folder or playlists, chosen in the system's dialogs.
// UI thread only.
#pragma once

#include <windows.h>

#include <string>
#include <vector>

// Shown above the button. The chosen paths, sorted, or the audio files of the chosen folder; none when the user
// cancels.
std::vector<std::wstring> choose_paths_to_add(HWND owner, HWND button);
