#include "plugins/utility/vumo_utility/utility_launch.h"

#include "common/core/core.h"
#include "common/core/text.h"
#include "shared/web_address/web_address.h"

#include <windows.h>

#include <shellapi.h>

#include <vector>

namespace {

bool is_web_address(std::wstring_view text) {
    return starts_with_ignoring_case(text, L"http://");
}

// The words of a parameter template, split at blanks outside double quotes, which only group.
std::vector<std::wstring> words_of(std::wstring_view text) {
    std::vector<std::wstring> words;
    std::wstring word;
    bool quoted = false, started = false;
    for (wchar_t character : text) {
        if (character == L'"') {
            quoted = !quoted;
            started = true;
        } else if ((character == L' ' || character == L'\t') && !quoted) {
            if (started)
                words.push_back(std::move(word));
            word.clear();
            started = false;
        } else {
            word += character;
            started = true;
        }
    }
    if (started)
        words.push_back(std::move(word));
    return words;
}

} // namespace

std::wstring quoted_argument(const std::wstring& text) {
    if (!text.empty() && text.find_first_of(L" \t\"") == std::wstring::npos)
        return text;
    std::wstring quoted = L"\"";
    std::size_t backslashes = 0;
    for (wchar_t character : text) {
        if (character == L'\\') {
            ++backslashes;
            continue;
        }
        // Backslashes count only before a quote: there they must be doubled, and the quote escaped.
        quoted.append(character == L'"' ? backslashes * 2 + 1 : backslashes, L'\\');
        backslashes = 0;
        quoted += character;
    }
    quoted.append(backslashes * 2, L'\\');
    return quoted + L"\"";
}

std::optional<shell_launch> launch_of(const std::wstring& target, const list_info& track) {
    if (is_web_address(target)) {
        const std::wstring address = format_address(target, track);
        if (address.empty())
            return std::nullopt;
        return shell_launch{L"iexplore", quoted_argument(address)};
    }
    // The template is split before formatting, so that a comma in a tag is only a comma. The program is formatted
    // without the track: no tag may choose it, and a field alone names nothing.
    const std::size_t comma = target.find(L',');
    const list_info no_track;
    const std::wstring program_template(trimmed(std::wstring_view(target).substr(0, comma)));
    const std::wstring program(trimmed(core::title_format(program_template.c_str(), &no_track)));
    if (program.empty())
        return std::nullopt;
    shell_launch launch{program, L""};
    if (comma == std::wstring::npos)
        return launch;
    std::wstring parameters_template = target.substr(comma + 1);
    parameters_template = parameters_template.substr(0, parameters_template.find(L',')); // further parts are dropped
    for (const std::wstring& word : words_of(parameters_template)) {
        const std::wstring argument = core::title_format(word.c_str(), &track);
        if (argument.empty() && !word.empty() && word.find(L'%') != std::wstring::npos)
            continue; // a field that this track lacks
        launch.parameters += (launch.parameters.empty() ? L"" : L" ") + quoted_argument(argument);
    }
    return launch;
}

void run_entry(const std::wstring& target, const list_info& track) {
    if (const auto launch = launch_of(target, track))
        ShellExecuteW(nullptr, L"open", launch->file.c_str(),
                      launch->parameters.empty() ? nullptr : launch->parameters.c_str(), nullptr, SW_SHOWNORMAL);
}
