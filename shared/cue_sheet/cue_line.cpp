#include "shared/cue_sheet/cue_line.h"

#include "common/core/text.h"

#include <algorithm>

std::optional<std::string_view> cue_line::arguments_of(std::string_view keyword) const {
    std::string_view rest = text;
    for (std::string_view word : split(keyword, ' ')) {
        rest = trimmed(rest, cue_blanks);
        if (rest.size() < word.size() || !equal_ignoring_case(rest.substr(0, word.size()), word))
            return std::nullopt;
        rest.remove_prefix(word.size());
        if (rest.empty() || cue_blanks.find(rest.front()) == cue_blanks.npos)
            return std::nullopt;
    }
    return trimmed(rest, cue_blanks);
}

std::vector<cue_line> split_cue_lines(std::string_view sheet) {
    constexpr std::string_view line_ends = "\r\n";
    std::vector<cue_line> lines;
    while (!sheet.empty()) {
        std::string_view line = sheet.substr(0, sheet.find_first_of(line_ends));
        std::string_view raw = sheet.substr(0, sheet.find_first_not_of(line_ends, line.size()));
        std::size_t indent = std::min(line.find_first_not_of(cue_blanks), line.size());
        lines.push_back({raw, line.substr(indent), indent});
        sheet.remove_prefix(raw.size());
    }
    return lines;
}

std::string_view cue_value_in(std::string_view arguments) {
    if (!arguments.starts_with('"'))
        return arguments.substr(0, std::min(arguments.find_first_of(cue_blanks), arguments.size()));
    arguments.remove_prefix(1);
    return arguments.substr(0, arguments.rfind('"'));
}

std::string_view cue_file_name_in(std::string_view arguments) {
    if (arguments.starts_with('"'))
        return cue_value_in(arguments);
    const std::size_t type = arguments.find_last_of(cue_blanks);
    return type == arguments.npos ? arguments : trimmed(arguments.substr(0, type), cue_blanks);
}
