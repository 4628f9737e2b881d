// Holds the reads of the long source in the player between its first and its last bytes until the player's main window
// is asked to close, so that the conversion of a source that alone takes seconds is still going whenever the test acts,
// however little time the machine gives the test.
#include "contracts/app_lifecycle.h"
#include "contracts/module.h"
#include "tests/kit/imports.h"

namespace {

HHOOK sent_close_watch = nullptr, posted_close_watch = nullptr;

void let_go_at_close(const MSG& message) {
    wchar_t name[64] = {};
    if (message.message == WM_CLOSE && GetClassNameW(message.hwnd, name, 64) &&
        std::wstring_view(name) == L"VuMoMainWindow")
        kit::held_reads_may_go = true;
}

LRESULT CALLBACK watch_sent(int code, WPARAM wparam, LPARAM lparam) {
    const auto& call = *reinterpret_cast<const CWPSTRUCT*>(lparam);
    if (code == HC_ACTION)
        let_go_at_close({.hwnd = call.hwnd, .message = call.message});
    return CallNextHookEx(sent_close_watch, code, wparam, lparam);
}

LRESULT CALLBACK watch_posted(int code, WPARAM wparam, LPARAM lparam) {
    if (code == HC_ACTION)
        let_go_at_close(*reinterpret_cast<const MSG*>(lparam));
    return CallNextHookEx(posted_close_watch, code, wparam, lparam);
}

class source_held_until_close final : public static_component<app_lifecycle> {
public:
    void on_init() override {
        kit::replace_import(L"vumo_stream_file.dll", L"kernel32.dll", "ReadFile",
                            reinterpret_cast<void*>(&kit::held_read));
        kit::held_file = L"긴 곡.wav";
        kit::held_from = 16 << 20;
        kit::held_reads_may_go = false;
        sent_close_watch = SetWindowsHookExW(WH_CALLWNDPROC, watch_sent, nullptr, GetCurrentThreadId());
        posted_close_watch = SetWindowsHookExW(WH_GETMESSAGE, watch_posted, nullptr, GetCurrentThreadId());
    }
    void on_quit() override {
        kit::held_reads_may_go = true;
        UnhookWindowsHookEx(sent_close_watch);
        UnhookWindowsHookEx(posted_close_watch);
    }
};

static_component_registrar<source_held_until_close> source_held_until_close_record;

} // namespace
