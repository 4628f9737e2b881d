// A command line, split at white space. An argument that opens with a double quote runs to the next one that white
// space or the end follows. There is no escape character, so a quoted path may end in a backslash.
#pragma once

#include <string>
#include <vector>

#include "common/export.h"

class VUMO_API cmd_line {
public:
    // The command line of this process.
    cmd_line();
    explicit cmd_line(const wchar_t* text);
    cmd_line(const cmd_line&) = delete;
    cmd_line& operator=(const cmd_line&) = delete;
    virtual ~cmd_line();

    // The program comes first. The texts live as long as this object.
    std::vector<const wchar_t*> arguments;

private:
    void parse_cmd_line();

    std::wstring text_;
};
