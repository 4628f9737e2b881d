/*
 * Runs Linux commands from a Windows program under Wine and hands back their output and exit
 * codes. Each run goes through a shell script started by Wine's ntdll, and its results come back
 * through files that share a stem unique to the process and the call. A command that is waited for
 * has its files read and deleted at once, while a background one leaves a process id and later an
 * exit code that are looked up by file.
 */
#include "tests/kit/tools.h"

#include "common/core/text.h"
#include "tests/kit/files.h"

#include <windows.h>

#include <stdexcept>

namespace kit {
namespace {

// Runs a shell script with the arguments as $1, $2 and so on. CreateProcess could start it too, but not wait for it.
int run_shell(const std::string& script, const command& arguments) {
    using spawn_function = LONG(WINAPI*)(const char* const* words, int wait);
    static const auto spawn = reinterpret_cast<spawn_function>(
        reinterpret_cast<void*>(GetProcAddress(GetModuleHandleW(L"ntdll"), "__wine_unix_spawnvp")));
    if (!spawn)
        throw std::runtime_error("Linux tools can be run under Wine only");

    // The pointers borrow from the script and the arguments, which outlive the call because it
    // waits. The last "sh" becomes $0, so the arguments start at $1.
    std::vector<const char*> words{"/bin/sh", "-c", script.c_str(), "sh"};
    for (const argument& each : arguments)
        words.push_back(each.text.c_str());
    words.push_back(nullptr);
    return spawn(words.data(), true);
}

// The script finds the command in "$@", and the stem of the names of its output files in $files.
int run_with_files(const char* script, const std::wstring& files, const command& words) {
    return run_shell(std::string(R"(cd "$1"; files=$2; shift 2; export LC_ALL=C.UTF-8; exec </dev/null; )") + script,
                     command{temp_path(L""), files} + words);
}

std::string take_file(const std::wstring& path) {
    std::string bytes = read_file(path);
    DeleteFileW(path.c_str());
    return bytes;
}

// Beside the temporary folder, whose contents a test may want to list.
std::wstring new_file_stem() {
    static LONG count;
    return program_path(format_wide(L"..\\tools\\%lu-%ld", GetCurrentProcessId(), InterlockedIncrement(&count)));
}

} // namespace

// A drive path such as C:\a becomes a Linux path; other text, relative paths included, is only
// converted to UTF-8.
argument::argument(const std::wstring& text)
    : text(text.size() >= 3 && text.compare(1, 2, L":\\") == 0 ? linux_path(text) : to_utf8(text)) {}

argument::argument(int number) : text(std::to_string(number)) {}

argument::argument(double number) : text(to_utf8(format_wide(L"%.15g", number))) {}

command operator+(command first, const command& second) {
    first.insert(first.end(), second.begin(), second.end());
    return first;
}

tool_result run(const command& words) {
    std::wstring files = new_file_stem();
    int exit_code = run_with_files(R"("$@" >"$files.out" 2>"$files.err"; exit $?)", files, words);
    return {exit_code, take_file(files + L".out"), take_file(files + L".err")};
}

std::string output_of(const command& words) {
    tool_result result = run(words);
    if (result.exit_code != 0) {
        std::string line;
        for (const argument& word : words)
            line += word.text + ' ';
        throw std::runtime_error(line + "ended with code " + std::to_string(result.exit_code) + ":\n" + result.errors);
    }
    // A member of a local is not moved implicitly on return, so this avoids a copy.
    return std::move(result.output);
}

std::string python(const std::string& script, const command& arguments) {
    std::string output = output_of(command{"/usr/bin/python3", "-c", "import sys\n" + script} + arguments);
    if (output.ends_with('\n'))
        output.pop_back();
    return output;
}

background_tool::background_tool(const command& words) : files_(new_file_stem()) {
    run_with_files(R"(
        exec >"$files.out" 2>"$files.err"
        mkfifo "$files.started"
        (
            env --default-signal "$@" &
            echo $! >"$files.started"
            wait $! 2>/dev/null
            echo $? >"$files.ending"
            mv "$files.ending" "$files.code"
        ) &
        cat "$files.started" >"$files.pid")",
                   files_, words);
}

background_tool::~background_tool() {
    stop("KILL");
}

// Returns only once the exit code is there, so a tool that ignores the signal keeps it waiting. A
// tool ended by signal 15 yields 128 + 15 = 143.
void background_tool::stop(const char* signal) {
    if (!exit_code())
        run_with_files(R"script(kill -s "$1" "$(cat "$files.pid")" 2>/dev/null)script", files_, {signal});
    while (!exit_code())
        Sleep(5);
}

std::optional<int> background_tool::exit_code() const {
    if (!exists(files_ + L".code"))
        return std::nullopt;
    return std::stoi(read_file(files_ + L".code"));
}

std::string background_tool::output() const {
    return read_file(files_ + L".out");
}

std::string background_tool::errors() const {
    return read_file(files_ + L".err");
}

} // namespace kit
