#include "common/ui/control_tooltip.h"

#include "common/core/critsec.h"

#include <commctrl.h>

#include <algorithm>
#include <vector>

namespace {

// A window of its own for each control made a dialog of two dozen buttons take a fifth of a second more to open.
struct shared_tooltip {
    HWND root;
    HWND window;
    int tools;
};

// Those of every thread, each found by its root window, which belongs to one thread. Never destroyed, and not kept per
// thread: a thread's own object is destroyed as the thread or the process ends, after the storage that holds it may
// have been freed.
struct shared_tooltips {
    critsec lock;
    std::vector<shared_tooltip> tooltips;
};

shared_tooltips& all_shared() {
    static shared_tooltips& shared = *new shared_tooltips;
    return shared;
}

HWND tooltip_for(HWND control) {
    auto& [lock, shared_tooltips] = all_shared();
    const HWND root = GetAncestor(control, GA_ROOT);
    {
        const auto_sync guard(lock);
        // A tooltip goes with the window that owns it.
        std::erase_if(shared_tooltips, [](const shared_tooltip& shared) { return !IsWindow(shared.window); });
        for (shared_tooltip& shared : shared_tooltips)
            if (shared.root == root) {
                ++shared.tools;
                return shared.window;
            }
    }
    const HWND window =
        CreateWindowExW(WS_EX_TOPMOST, TOOLTIPS_CLASSW, nullptr, WS_POPUP | TTS_ALWAYSTIP | TTS_NOPREFIX, CW_USEDEFAULT,
                        CW_USEDEFAULT, CW_USEDEFAULT, CW_USEDEFAULT, root, nullptr, nullptr, nullptr);
    if (window) {
        const auto_sync guard(lock);
        shared_tooltips.push_back({root, window, 1});
    }
    return window;
}

void let_go_of(HWND window) {
    auto& [lock, shared_tooltips] = all_shared();
    {
        const auto_sync guard(lock);
        const auto found = std::ranges::find(shared_tooltips, window, &shared_tooltip::window);
        if (found == shared_tooltips.end() || --found->tools > 0)
            return;
        shared_tooltips.erase(found);
    }
    // Windows destroys an owned window before its owner's children, so the tooltip may be gone already.
    if (IsWindow(window))
        DestroyWindow(window);
}

TOOLINFOW tool_of(HWND control, wchar_t* text) {
    // This size is the largest that both generations of the common controls accept.
    return {.cbSize = TTTOOLINFOW_V2_SIZE,
            .uFlags = TTF_IDISHWND,
            .hwnd = control,
            .uId = reinterpret_cast<UINT_PTR>(control),
            .lpszText = text};
}

} // namespace

control_tooltip::~control_tooltip() {
    clear();
}

void control_tooltip::set_text(HWND control, std::wstring text) {
    text_ = std::move(text);
    TOOLINFOW tool = tool_of(control, text_.data());
    if (window_) {
        SendMessageW(window_, TTM_UPDATETIPTEXTW, 0, reinterpret_cast<LPARAM>(&tool));
    } else if (!text_.empty() && (window_ = tooltip_for(control))) {
        control_ = control;
        SendMessageW(window_, TTM_ADDTOOLW, 0, reinterpret_cast<LPARAM>(&tool));
    }
}

void control_tooltip::relay_mouse_move(HWND control, WPARAM wparam, LPARAM lparam) const {
    MSG message{.hwnd = control, .message = WM_MOUSEMOVE, .wParam = wparam, .lParam = lparam};
    if (window_)
        SendMessageW(window_, TTM_RELAYEVENT, 0, reinterpret_cast<LPARAM>(&message));
}

void control_tooltip::clear() {
    if (window_) {
        TOOLINFOW tool = tool_of(control_, nullptr);
        if (IsWindow(window_))
            SendMessageW(window_, TTM_DELTOOLW, 0, reinterpret_cast<LPARAM>(&tool));
        let_go_of(window_);
    }
    window_ = control_ = nullptr;
    text_.clear();
}
