#include "host/host_window.h"

#include "host/single_instance.h"

namespace {

constexpr const wchar_t* window_class = L"VuMo Player Host";
constexpr ULONG_PTR open_request_mark = 0x56754D6F; // "VuMo"

} // namespace

host_window::host_window(std::function<void()> end_session, std::function<bool()> takes_requests)
    : end_session_(std::move(end_session)), takes_requests_(std::move(takes_requests)) {
    WNDCLASSW description{
        .lpfnWndProc = window_proc, .hInstance = GetModuleHandleW(nullptr), .lpszClassName = window_class};
    RegisterClassW(&description);
    // A top-level window, since a message-only one does not hear of the session's end.
    window_.reset(CreateWindowExW(WS_EX_TOOLWINDOW, window_class, installation_name().c_str(), WS_POPUP, 0, 0, 0, 0,
                                  nullptr, nullptr, description.hInstance, nullptr));
    SetWindowLongPtrW(window_.get(), GWLP_USERDATA, reinterpret_cast<LONG_PTR>(this));
}

bool host_window::forward(const open_request& request) {
    HWND running = FindWindowW(window_class, installation_name().c_str());
    if (!running)
        return false;
    DWORD process = 0;
    GetWindowThreadProcessId(running, &process);
    AllowSetForegroundWindow(process);

    std::wstring packed = request.pack();
    COPYDATASTRUCT data{open_request_mark, DWORD(packed.size() * sizeof(wchar_t)), packed.data()};
    DWORD_PTR taken = false;
    SendMessageTimeoutW(running, WM_COPYDATA, 0, reinterpret_cast<LPARAM>(&data), SMTO_NORMAL, takeover_patience_ms,
                        &taken);
    return taken;
}

std::optional<open_request> host_window::take_request() {
    if (requests_.empty())
        return std::nullopt;
    open_request oldest = std::move(requests_.front());
    requests_.pop_front();
    return oldest;
}

LRESULT host_window::window_proc(HWND window, UINT message, WPARAM wparam, LPARAM lparam) {
    auto* self = reinterpret_cast<host_window*>(GetWindowLongPtrW(window, GWLP_USERDATA));
    if (self && message == WM_COPYDATA)
        return self->receive(*reinterpret_cast<const COPYDATASTRUCT*>(lparam));
    if (self && message == WM_ENDSESSION && wparam)
        self->end_session_();
    return DefWindowProcW(window, message, wparam, lparam);
}

bool host_window::receive(const COPYDATASTRUCT& data) {
    if (data.dwData != open_request_mark || !takes_requests_())
        return false;
    requests_.push_back(
        open_request::unpack({static_cast<const wchar_t*>(data.lpData), data.cbData / sizeof(wchar_t)}));
    // A sent message does not make GetMessage return.
    PostMessageW(window_.get(), WM_NULL, 0, 0);
    return true;
}
