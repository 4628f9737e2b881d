#include "session/server_control.h"

#include "common/core/handles.h"
#include "common/core/xml_edit.h"
#include "contracts/module.h"
#include "session/messages.h"
#include "session/session_settings.h"

#include <windows.h>

#include <cstring>

namespace {

constexpr DWORD answer_timeout_ms = 5000;

std::wstring beside_this_library(const wchar_t* name) {
    const std::wstring own = get_module_path();
    return own.substr(0, own.find_last_of(L'\\') + 1) + name;
}

std::string utf8(const std::wstring& text) {
    const int size = WideCharToMultiByte(CP_UTF8, 0, text.c_str(), -1, nullptr, 0, nullptr, nullptr);
    std::string out(size > 0 ? size - 1 : 0, '\0');
    if (size > 1)
        WideCharToMultiByte(CP_UTF8, 0, text.c_str(), -1, out.data(), size, nullptr, nullptr);
    return out;
}

HWND server_window() {
    return FindWindowW(cast_server_window_name, cast_server_window_name);
}

// Waits for an answer no longer than a hung server deserves; 0 when none came.
LRESULT ask(HWND window, UINT message) {
    DWORD_PTR answer = 0;
    if (!SendMessageTimeoutW(window, message, 0, 0, SMTO_ABORTIFHUNG, answer_timeout_ms, &answer))
        return 0;
    return static_cast<LRESULT>(answer);
}

// Ends the process that owns the window, through a handle to that process itself.
void end_server_process(HWND window) {
    DWORD process_id = 0;
    GetWindowThreadProcessId(window, &process_id);
    if (const unique_handle process(OpenProcess(PROCESS_TERMINATE | SYNCHRONIZE, FALSE, process_id)); process) {
        TerminateProcess(process.get(), 1);
        WaitForSingleObject(process.get(), answer_timeout_ms);
    }
}

void quit(HWND window) {
    DWORD process_id = 0;
    GetWindowThreadProcessId(window, &process_id);
    const unique_handle process(OpenProcess(SYNCHRONIZE, FALSE, process_id));
    if (ask(window, msg_server_quit) == 0)
        end_server_process(window);
    // The port is free again once the process has gone.
    if (process)
        WaitForSingleObject(process.get(), answer_timeout_ms);
}

} // namespace

void update_server_config(const std::wstring& config_path) {
    if (GetFileAttributesW(config_path.c_str()) == INVALID_FILE_ATTRIBUTES)
        return;
    xml_edit document;
    if (!document.open(config_path) || document.file_is_broken())
        return;
    const auto hostname = document.find_node("hostname");
    const auto password = document.find_node("source-password");
    const auto socket = document.find_node("listen-socket");
    const auto clients = document.find_node("clients");
    if (!hostname || !password || !socket || !clients)
        return;
    const session_settings s = settings.get();
    document.set_node(hostname, utf8(s.cast_address).c_str());
    document.set_node(password, utf8(s.cast_password).c_str());
    for (const auto child : socket.children())
        if (_stricmp(std::string(child.name()).c_str(), "port") == 0) {
            document.set_node(child, std::to_string(s.cast_port).c_str());
            break;
        }
    document.set_node(clients, std::to_string(s.cast_client).c_str());
    document.save();
}

std::wstring start_internal_server() {
    update_server_config(beside_this_library(L"icecast.xml"));
    if (const HWND running = server_window())
        quit(running);

    // Started by its full path, so that no other program of that name is found first.
    std::wstring program = beside_this_library(L"vumo_cast.exe");
    std::wstring command = L"\"" + program + L"\"";
    STARTUPINFOW startup{.cb = sizeof(STARTUPINFOW), .dwFlags = STARTF_USESHOWWINDOW, .wShowWindow = SW_HIDE};
    PROCESS_INFORMATION started{};
    const std::wstring folder = program.substr(0, program.find_last_of(L'\\'));
    if (!CreateProcessW(program.c_str(), command.data(), nullptr, nullptr, FALSE, 0, nullptr, folder.c_str(), &startup,
                        &started))
        return L"내부 서버(vumo_cast.exe)경로가 올바르지 않습니다";
    const unique_handle process(started.hProcess);
    const unique_handle thread(started.hThread);
    // The window comes once the server has read its configuration and taken its port.
    HWND window = server_window();
    for (int tries = 0; !window && tries < 250 && WaitForSingleObject(process.get(), 20) == WAIT_TIMEOUT; ++tries)
        window = server_window();
    if (!window) {
        TerminateProcess(process.get(), 1);
        return L"내부 서버(vumo_cast.exe)경로가 올바르지 않습니다";
    }
    if (ask(window, msg_server_alive) != 0)
        return {};
    quit(window);
    return L"내부 서버(vumo_cast.exe)를 가동할 수 없습니다";
}

void stop_internal_server() {
    if (const HWND running = server_window())
        quit(running);
}

int internal_server_listeners() {
    const HWND running = server_window();
    return running ? static_cast<int>(ask(running, msg_server_listeners)) : -1;
}
