#include "common/ui/modal_windows.h"

#include <algorithm>
#include <cwchar>
#include <vector>

namespace {

struct modal_window {
    HWND window;
    // What it disabled, to be enabled again when it goes.
    std::vector<HWND> disabled;
};

// Innermost last.
std::vector<modal_window> modal_windows;
int modeless_creations = 0;

// Every dialog box, message box, file, folder and colour dialog is a top-level window of the dialog class.
bool is_modal(HWND window, const CREATESTRUCTW& created) {
    wchar_t class_name[8] = {};
    return modeless_creations == 0 && !(created.style & WS_CHILD) &&
           GetClassNameW(window, class_name, static_cast<int>(std::size(class_name))) &&
           std::wcscmp(class_name, L"#32770") == 0;
}

struct disabling {
    HWND modal;
    std::vector<HWND> disabled;
};

BOOL CALLBACK disable_other(HWND window, LPARAM context) {
    auto& run = *reinterpret_cast<disabling*>(context);
    if (window != run.modal && IsWindowVisible(window) && IsWindowEnabled(window)) {
        EnableWindow(window, FALSE);
        run.disabled.push_back(window);
    }
    return TRUE;
}

void on_created(HWND window) {
    disabling run{window, {}};
    EnumThreadWindows(GetCurrentThreadId(), disable_other, reinterpret_cast<LPARAM>(&run));
    modal_windows.push_back({window, std::move(run.disabled)});
}

void on_destroyed(HWND window) {
    const auto found = std::ranges::find(modal_windows, window, &modal_window::window);
    if (found == modal_windows.end())
        return;
    for (HWND disabled : found->disabled)
        if (IsWindow(disabled))
            EnableWindow(disabled, TRUE);
    modal_windows.erase(found);
}

LRESULT CALLBACK watch_windows(int code, WPARAM wparam, LPARAM lparam) {
    const auto window = reinterpret_cast<HWND>(wparam);
    if (code == HCBT_CREATEWND && is_modal(window, *reinterpret_cast<CBT_CREATEWNDW*>(lparam)->lpcs))
        on_created(window);
    else if (code == HCBT_DESTROYWND)
        on_destroyed(window);
    return CallNextHookEx(nullptr, code, wparam, lparam);
}

} // namespace

modal_watch::modal_watch() : hook_(SetWindowsHookExW(WH_CBT, watch_windows, nullptr, GetCurrentThreadId())) {}

modal_watch::~modal_watch() {
    if (hook_)
        UnhookWindowsHookEx(hook_);
}

bool is_modal_window_up() {
    return std::ranges::any_of(modal_windows, [](const modal_window& open) { return IsWindow(open.window); });
}

void dismiss_innermost_modal_window() {
    for (auto open = modal_windows.rbegin(); open != modal_windows.rend(); ++open) {
        if (!IsWindow(open->window))
            continue;
        const int answer = GetDlgItem(open->window, IDNO) ? IDNO : IDCANCEL;
        PostMessageW(open->window, WM_COMMAND, MAKEWPARAM(answer, BN_CLICKED),
                     reinterpret_cast<LPARAM>(GetDlgItem(open->window, answer)));
        return;
    }
}

modeless_creation::modeless_creation() {
    ++modeless_creations;
}

modeless_creation::~modeless_creation() {
    --modeless_creations;
}
