// The modal dialogs that ask for one line of text. Each yields the empty text when it is cancelled. UI thread only.
#pragma once

#include <windows.h>

#include <string>

// The address of an internet stream; also empty when what was typed is none.
std::wstring ask_for_url(HWND owner);
// A title format to sort by.
std::wstring ask_for_sort_format(HWND owner);
std::wstring ask_for_playlist_name(HWND owner, const wchar_t* caption, const std::wstring& proposal);
