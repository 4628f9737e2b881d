// Choosing a folder in the folder browser of a library window.
#pragma once

#include <windows.h>

#include <commctrl.h>

#include <string>

#include "tests/kit/desktop.h"
#include "tests/kit/files.h"
#include "tests/kit/wait.h"
#include "tests/library/windows/window_support.h"

// Wine's browser loses its way through folders whose times change meanwhile, so the folder lies on the desk's own
// drive, its files copied from those of the library below "음악", and read once before the browser comes.
inline std::wstring quiet_music_folder(const library_files& files) {
    const std::wstring folder = L"C:\\바인드 음악";
    for (int index : {0, 1}) {
        const std::wstring& from = files.tracks[index].path;
        const std::wstring to = folder + from.substr(files.folder.size());
        CreateDirectoryW(folder.c_str(), nullptr);
        CreateDirectoryW(to.substr(0, to.find_last_of(L'\\')).c_str(), nullptr);
        CopyFileW(from.c_str(), to.c_str(), FALSE);
    }
    kit::pump_for(50);
    kit::names_in(folder);
    return folder;
}

// Presses the window's button, and takes the folder that the browser offers, the one it chose last.
inline void take_offered_folder(HWND window, int button) {
    kit::meanwhile([&] { press(window, button); },
                   [&] {
                       const HWND browser = kit::wait_for_window([&](HWND candidate) {
                           return candidate != window && FindWindowExW(candidate, nullptr, WC_TREEVIEWW, nullptr);
                       });
                       kit::activate(browser);
                       kit::press_key("Return");
                   });
}
