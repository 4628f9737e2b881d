// Runs Linux programs from a test: ffmpeg, sox, xmllint, Python and the like. They run in the temporary folder.
#pragma once

#include <optional>
#include <string>
#include <vector>

namespace kit {

// One word of a command line. No shell reads it. A wide text that is a full Windows path becomes the Linux path.
struct argument {
    argument(const char* text) : text(text) {}
    argument(std::string text) : text(std::move(text)) {}
    argument(const wchar_t* text) : argument(std::wstring(text)) {}
    argument(const std::wstring& text);
    argument(int number);
    argument(double number);

    std::string text;
};
using command = std::vector<argument>;

// Commands and their parts join with +.
command operator+(command first, const command& second);

struct tool_result {
    int exit_code;
    std::string output;
    std::string errors;
};

// Waits for the program, dispatching no messages: `run({"xmllint", "--noout", path}).exit_code`.
tool_result run(const command& words);
// The program's standard output. Throws, with what it complained of, unless it succeeds.
std::string output_of(const command& words);
// What a Python script prints, less the last line break. It has mutagen, numpy and PIL; `sys` is imported, and the
// arguments are sys.argv[1:].
std::string python(const std::string& script, const command& arguments = {});

// A Linux program that runs until it ends, is stopped or leaves the scope.
class background_tool {
public:
    explicit background_tool(const command& words);
    ~background_tool();
    background_tool(const background_tool&) = delete;
    background_tool& operator=(const background_tool&) = delete;

    // Sends the signal and waits for the program's end.
    void stop(const char* signal = "TERM");
    // Empty while it runs.
    std::optional<int> exit_code() const;
    // What it has written so far.
    std::string output() const;
    std::string errors() const;

private:
    std::wstring files_;
};

} // namespace kit
