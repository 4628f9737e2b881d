// One line of a cue sheet, as a view into the sheet's bytes.
#pragma once

#include <optional>
#include <string_view>
#include <vector>

// Writers put spaces or tabs between words and before them.
inline constexpr std::string_view cue_blanks = " \t";

struct cue_line {
    // What follows the keyword and its blanks, when the line is that command: in any letter case, with any run of
    // blanks between the keyword's words.
    std::optional<std::string_view> arguments_of(std::string_view keyword) const;

    std::string_view raw;  // with the indent, and with all the line ends up to the next line
    std::string_view text; // without either
    std::size_t indent;    // in blanks
};

std::vector<cue_line> split_cue_lines(std::string_view sheet);

// The value of a command's arguments. A quoted text runs to the last quotation mark of the line, so that quotation
// marks inside it stay, as other readers take them; a text without marks is one word.
std::string_view cue_value_in(std::string_view arguments);
// The same for FILE, whose name without quotation marks may hold blanks: all but the type behind it is the name.
std::string_view cue_file_name_in(std::string_view arguments);
