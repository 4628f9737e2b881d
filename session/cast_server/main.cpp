// vumo_cast.exe: the internal broadcast server. It reads "icecast.xml" beside itself, serves the stream, and answers
// the broadcaster through the messages of its hidden window "VuMo Cast Server".
#include "session/cast_server/cast_server.h"
#include "session/messages.h"

#include <windows.h>

#include <memory>
#include <string>

namespace {

cast_server* server = nullptr;

// The + 1 keeps the last backslash, so D:\app\x.exe gives D:\app\icecast.xml. With no backslash in
// the path, npos + 1 wraps to 0 and the bare file name is left.
std::wstring config_path() {
    wchar_t path[MAX_PATH];
    const DWORD length = GetModuleFileNameW(nullptr, path, MAX_PATH);
    std::wstring folder(path, length);
    return folder.substr(0, folder.find_last_of(L'\\') + 1) + L"icecast.xml";
}

LRESULT CALLBACK window_proc(HWND window, UINT message, WPARAM wparam, LPARAM lparam) {
    switch (message) {
    case msg_server_alive:
        return server && server->is_running() ? 1 : 0;
    // This only ends the message loop. The server itself is stopped after the loop, on the same
    // thread, once this reply has gone out.
    case msg_server_quit:
        PostQuitMessage(0);
        return 1;
    case msg_server_listeners:
        return server ? server->listener_count() : 0;
    case WM_DESTROY:
        PostQuitMessage(0);
        return 0;
    default:
        return DefWindowProcW(window, message, wparam, lparam);
    }
}

} // namespace

int WINAPI wWinMain(HINSTANCE instance, HINSTANCE, PWSTR, int) {
    cast_server streaming(read_cast_server_config(config_path()));
    server = &streaming;
    streaming.start();

    WNDCLASSW window_class{.lpfnWndProc = window_proc, .hInstance = instance, .lpszClassName = cast_server_window_name};
    RegisterClassW(&window_class);
    // The window is made after the call to start, so whoever finds it by its name never asks
    // before the server was told to run.
    const HWND window = CreateWindowExW(0, cast_server_window_name, cast_server_window_name, WS_OVERLAPPED, 0, 0, 0, 0,
                                        nullptr, nullptr, instance, nullptr);
    if (!window)
        return 1;
    MSG message;
    // GetMessageW returns 0 for WM_QUIT and -1 for an error, and both must end the loop.
    while (GetMessageW(&message, nullptr, 0, 0) > 0) {
        TranslateMessage(&message);
        DispatchMessageW(&message);
    }
    DestroyWindow(window);
    streaming.stop();
    server = nullptr;
    return 0;
}
