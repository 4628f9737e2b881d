// vumo_player.exe [/add] [file | folder | playlist | address]...
#include "common/core/cmd_line.h"
#include "host/application.h"
#include "host/single_instance.h"

#include <commctrl.h>
#include <ole2.h>

namespace {

constexpr DWORD takeover_poll_ms = 50;

struct ole_session {
    ole_session() { OleInitialize(nullptr); }
    ~ole_session() { OleUninitialize(); }
};

open_request request_of_command_line() {
    cmd_line line;
    if (line.arguments.empty())
        return {};
    return open_request::from_arguments({line.arguments.begin() + 1, line.arguments.end()});
}

int run_player(const open_request& request) {
    ole_session ole;
    InitCommonControls();
    return application().run(request);
}

} // namespace

int WINAPI wWinMain(HINSTANCE, HINSTANCE, wchar_t*, int) {
    // The shell starts the player in the music's folder, where no library is to be looked for.
    SetDllDirectoryW(L"");

    open_request request = request_of_command_line();
    single_instance instance;
    // A player that is just starting or ending holds the folder but takes no request: wait to see which it is.
    for (ULONGLONG deadline = GetTickCount64() + takeover_patience_ms; GetTickCount64() < deadline;) {
        if (instance.acquire(takeover_poll_ms))
            return run_player(request);
        if (host_window::forward(request))
            return EXIT_SUCCESS;
    }
    show_start_error(L"이미 실행 중인 VuMo Player가 응답하지 않습니다");
    return EXIT_FAILURE;
}
