// The session windows run on the test's thread, and a message box that one of them shows holds any wait of that thread
// until the test's time-out. A test waits beside the window instead (in `kit::meanwhile`) and closes each box with
// this, so that an unexpected box fails the test with its text.
#pragma once

#include "tests/kit/desktop.h"
#include "tests/kit/wait.h"

#include <windows.h>

#include <functional>
#include <string>

// Closes the message boxes of this process that are open now; their texts, each followed by a line feed.
inline std::wstring close_message_boxes() {
    std::wstring texts;
    for (const HWND each : kit::visible_windows_without_tips(GetCurrentProcessId())) {
        if (kit::title_of(each) != L"VuMo Player")
            continue;
        wchar_t text[512] = {};
        GetDlgItemTextW(each, 0xFFFF, text, 512);
        texts += text;
        texts += L'\n';
        PostMessageW(each, WM_COMMAND, IDOK, 0);
    }
    return texts;
}

// From a thread beside the window's: waits until `condition` holds or a message box shows, which is closed and whose
// text goes to `boxes`. True when the condition held with no box.
inline bool wait_without_boxes(std::wstring& boxes, const std::function<bool()>& condition,
                               int timeout_ms = kit::patience_ms) {
    const bool held = kit::wait_until(
        [&] {
            boxes += close_message_boxes();
            return !boxes.empty() || condition();
        },
        timeout_ms);
    return held && boxes.empty();
}
