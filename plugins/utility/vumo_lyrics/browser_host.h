// The web browser control in a child window, hosted through atl.dll, which is loaded when the first one is made.
// Where the control or the library is missing, the host is an empty child and navigating does nothing. UI thread.
#pragma once

#include <windows.h>

#include <string>

struct IWebBrowser2;

class browser_host {
public:
    browser_host() = default;
    browser_host(const browser_host&) = delete;
    browser_host& operator=(const browser_host&) = delete;
    ~browser_host();

    // Makes the host window, with the dialog control id, in place of nothing.
    HWND create(HWND parent, int id);
    HWND window() const { return window_; }
    void navigate(const std::wstring& address);
    // Lets go of the control before its window goes.
    void release();

private:
    HWND window_ = nullptr;
    IWebBrowser2* browser_ = nullptr;
};
