#include "tests/kit/process.h"

#include "common/core/product.h"
#include "common/core/text.h"
#include "tests/kit/desktop.h"
#include "tests/kit/files.h"
#include "tests/kit/wait.h"

#include <commctrl.h>

#include <algorithm>
#include <stdexcept>
#include <string_view>

namespace kit {
namespace {

constexpr UINT killed_exit_code = 137;

// A child script waits several times in a row, each time as long as a test may; its own failure says more than ours.
constexpr int wait_for_end_ms = 3 * patience_ms;

// The player's answer to a close, or to a list's command, that comes while it still adds what it was given.
constexpr std::wstring_view still_adding = L"현재 목록창에 리스트업 중입니다";

std::wstring text_of_box(HWND window) {
    wchar_t said[512] = {};
    GetDlgItemTextW(window, 0xFFFF, said, static_cast<int>(std::size(said)));
    return said;
}

// What a program that does not end has on the screen: a box that nobody answers is the usual cause.
std::string windows_shown_by(DWORD process_id) {
    std::wstring shown;
    for (HWND window : visible_windows(process_id))
        shown += format_wide(L"\n  \"%s\" (%s) %s", title_of(window), class_of(window), text_of_box(window));
    return to_utf8(shown.empty() ? L" none" : shown);
}

bool asks_to_wait_for_its_add(DWORD process_id) {
    return std::ranges::any_of(visible_windows(process_id),
                               [](HWND window) { return text_of_box(window).starts_with(still_adding); });
}

// The player's main window, shown or hidden; null while it has none.
HWND main_window_of(DWORD process_id) {
    std::pair<DWORD, HWND> found{process_id, nullptr};
    EnumWindows(
        [](HWND window, LPARAM found_so_far) CALLBACK -> BOOL {
            auto& [process, main] = *reinterpret_cast<std::pair<DWORD, HWND>*>(found_so_far);
            DWORD owner_process = 0;
            GetWindowThreadProcessId(window, &owner_process);
            if (owner_process == process && class_of(window) == L"VuMoMainWindow")
                main = window;
            return !main;
        },
        reinterpret_cast<LPARAM>(&found));
    return found.second;
}

// A player started with files adds them all before it plays the first, and before it says which it could not read.
// One that found a player already running hands them over and ends.
bool has_listed_its_files(const process& player) {
    if (player.exit_code())
        return true;
    // The main window is made without a title, and is then named after the program until a track plays.
    const HWND main = main_window_of(player.id());
    const std::wstring title = main ? title_of(main) : L"";
    return (!title.empty() && title != product_name) || shown_box(player.id()) != nullptr;
}

// By the rules of CommandLineToArgvW.
std::wstring quoted(const std::wstring& word) {
    if (!word.empty() && word.find_first_of(L" \t\"") == word.npos)
        return word;
    std::wstring result = L"\"";
    size_t backslashes = 0;
    for (wchar_t character : word) {
        if (character == L'"')
            result.append(backslashes + 1, L'\\');
        backslashes = character == L'\\' ? backslashes + 1 : 0;
        result += character;
    }
    return result.append(backslashes, L'\\') + L'"';
}

} // namespace

process::process(const std::wstring& program, const std::vector<std::wstring>& arguments) {
    std::wstring line = quoted(program.find(L'\\') == program.npos ? program_path(program) : program);
    for (const std::wstring& argument : arguments)
        line += L' ' + quoted(argument);
    // This file is how the launcher sees that a test ended half-way; a child must not touch it.
    SetEnvironmentVariableW(L"TEST_PREMATURE_EXIT_FILE", nullptr);

    STARTUPINFOW startup{.cb = sizeof startup};
    PROCESS_INFORMATION started;
    if (!CreateProcessW(nullptr, line.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr, &startup, &started))
        throw std::runtime_error("cannot start " + to_utf8(line));
    unique_handle thread(started.hThread);
    handle_.reset(started.hProcess);
}

std::optional<DWORD> process::exit_code() const {
    DWORD code;
    if (WaitForSingleObject(handle_.get(), 0) != WAIT_OBJECT_0 || !GetExitCodeProcess(handle_.get(), &code))
        return std::nullopt;
    return code;
}

DWORD process::wait() const {
    if (!wait_until([&] { return exit_code().has_value(); }, wait_for_end_ms)) {
        if (asks_to_wait_for_its_add(id()))
            throw std::runtime_error("the program does not end: it was closed while it still added its list, and its "
                                     "box, which gives the add up, was never answered; its windows:" +
                                     windows_shown_by(id()));
        throw std::runtime_error("the program does not end; its windows:" + windows_shown_by(id()));
    }
    return *exit_code();
}

void process::watch_window(const std::wstring& window_class) {
    watch_ = std::make_unique<window_watch>(handle_.get(), window_class);
}

void process::end_session() const {
    std::pair<DWORD, std::vector<HWND>> found{id(), {}};
    EnumWindows(
        [](HWND window, LPARAM found_so_far) CALLBACK -> BOOL {
            auto& [process, windows] = *reinterpret_cast<std::pair<DWORD, std::vector<HWND>>*>(found_so_far);
            DWORD owner_process = 0;
            GetWindowThreadProcessId(window, &owner_process);
            if (owner_process == process)
                windows.push_back(window);
            return true;
        },
        reinterpret_cast<LPARAM>(&found));
    DWORD_PTR result = 0;
    for (HWND window : found.second)
        SendMessageTimeoutW(window, WM_QUERYENDSESSION, 0, ENDSESSION_LOGOFF, SMTO_NORMAL, 5000, &result);
    for (HWND window : found.second)
        SendMessageTimeoutW(window, WM_ENDSESSION, true, ENDSESSION_LOGOFF, SMTO_NORMAL, 5000, &result);
}

void process::kill() {
    watch_.reset();
    if (handle_ && TerminateProcess(handle_.get(), killed_exit_code))
        WaitForSingleObject(handle_.get(), INFINITE);
}

process start_player(const std::vector<std::wstring>& arguments, started until) {
    process player(L"vumo_player.exe", arguments);
    player.watch_window(L"VuMoMainWindow");
    if (until == started::listed && !arguments.empty() &&
        !wait_until([&] { return has_listed_its_files(player); }, wait_for_end_ms))
        throw std::runtime_error("the player started with files neither plays one nor says why; its windows:" +
                                 windows_shown_by(player.id()));
    return player;
}

int rows_shown_by(const process& program) {
    std::pair<DWORD, int> found{program.id(), -1};
    EnumWindows(
        [](HWND window, LPARAM found_so_far) CALLBACK -> BOOL {
            auto& [process, rows] = *reinterpret_cast<std::pair<DWORD, int>*>(found_so_far);
            DWORD owner_process = 0;
            GetWindowThreadProcessId(window, &owner_process);
            if (owner_process == process)
                EnumChildWindows(
                    window,
                    [](HWND child, LPARAM rows_so_far) CALLBACK -> BOOL {
                        int& rows = *reinterpret_cast<int*>(rows_so_far);
                        if (class_of(child) == WC_LISTVIEWW)
                            rows = std::max(rows, int(SendMessageW(child, LVM_GETITEMCOUNT, 0, 0)));
                        return TRUE;
                    },
                    reinterpret_cast<LPARAM>(&rows));
            return TRUE;
        },
        reinterpret_cast<LPARAM>(&found));
    return found.second;
}

process start_child(const std::wstring& name) {
    wchar_t program[MAX_PATH];
    GetModuleFileNameW(nullptr, program, std::size(program));
    return process(program, {L"--gtest_filter=child_script." + name});
}

} // namespace kit
