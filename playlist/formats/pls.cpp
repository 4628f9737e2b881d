#include "playlist/formats/pls.h"

#include "common/core/file_replacement.h"
#include "common/core/paths.h"
#include "common/core/text.h"
#include "playlist/formats/entry_paths.h"

#include <algorithm>
#include <climits>
#include <map>
#include <set>

namespace {

std::wstring_view unquoted(std::wstring_view value) {
    bool quoted = value.size() >= 2 && value.front() == value.back() && (value[0] == L'"' || value[0] == L'\'');
    return quoted ? trimmed(value.substr(1, value.size() - 2)) : value;
}

// The values of the "playlist" sections. Lines before the first section count as the playlist's, as writers leave its
// header out; a list joined from others repeats it. "File01" and "File1" are two entries. "NumberOfEntries" is not
// needed: writers leave it out or get it wrong, and number their entries with gaps.
struct pls_section {
    explicit pls_section(std::wstring_view text) {
        bool inside = true;
        int section = 0;
        for (std::wstring_view line : lines_of(text)) {
            line = trimmed(line);
            if (line.starts_with(L'[')) {
                inside = starts_with_ignoring_case(line, L"[playlist]");
                found = found || inside;
                ++section;
            } else if (std::size_t equals = line.find(L'='); inside && equals != line.npos) {
                take(section, trimmed(line.substr(0, equals)), unquoted(trimmed(line.substr(equals + 1))));
            }
        }
        found = found || !files.empty();
    }

    // Of two equal keys in one section the first counts; entries of one number come in the order of the file.
    void take(int section, std::wstring_view key, std::wstring_view value) {
        std::size_t digits = key.find_last_not_of(L"0123456789") + 1;
        std::wstring_view name = key.substr(0, digits);
        if (digits == key.size())
            return;
        const std::pair<int, std::wstring> written{section, std::wstring(key.substr(digits))};
        if (equal_ignoring_case(name, L"file") && !files_written.contains(written)) {
            files_written.insert(written);
            files.emplace(entry_key{section, parse_int(written.second).value_or(0), int(files.size())},
                          std::pair{written.second, value});
        } else if (equal_ignoring_case(name, L"title")) {
            titles.emplace(written, value);
        }
    }

    struct entry_key {
        int section;
        int number;
        int order;
        auto operator<=>(const entry_key&) const = default;
    };

    bool found = false;
    std::map<entry_key, std::pair<std::wstring, std::wstring_view>> files; // the digits of the key, and the value
    std::set<std::pair<int, std::wstring>> files_written;
    std::map<std::pair<int, std::wstring>, std::wstring_view> titles;
};

// A line break in a tag must not begin a key of its own.
std::string on_one_line(std::wstring text, bool utf8) {
    std::ranges::replace_if(
        text, [](wchar_t letter) { return letter < L' '; }, L' ');
    return utf8 ? to_utf8(text) : to_ansi(text);
}

} // namespace

bool pls_reader::accepts(std::wstring_view path) const {
    return has_extension(path, {L"pls"});
}

std::optional<std::vector<listed_entry>> pls_reader::parse(std::string_view bytes) const {
    std::wstring text = decode_text_file(bytes);
    pls_section section(text);
    if (!section.found)
        return std::nullopt;
    std::vector<listed_entry> entries;
    for (const auto& [key, file] : section.files) {
        const auto& [digits, path] = file;
        const auto title = section.titles.find({key.section, digits});
        entries.push_back({std::wstring(path), title == section.titles.end() ? L"" : std::wstring(title->second),
                           L"File" + digits + L"=" + std::wstring(path)});
    }
    return entries;
}

bool write_pls(const std::wstring& path, std::span<list_info* const> entries, std::wstring_view folder) {
    // A name that the code page cannot hold would come back as "?". Then the whole list is written in UTF-8, which the
    // reader tells from the code page by its bytes. A mark in front would hide the section from a reader that does not
    // know it.
    const bool utf8 = !std::ranges::all_of(entries, [&](const list_info* entry) {
        return fits_ansi(make_relative_path(folder, entry->path)) && fits_ansi(entry->display);
    });
    file_replacement file(path);
    file.write_line("[playlist]");
    file.write_line("NumberOfEntries=" + std::to_string(entries.size()));
    int number = 0;
    for (const list_info* entry : entries) {
        std::string suffix = std::to_string(++number) + '=';
        file.write_line("File" + suffix + on_one_line(make_relative_path(folder, entry->path), utf8));
        if (!entry->display.empty())
            file.write_line("Title" + suffix + on_one_line(entry->display, utf8));
        // A stream has no length, which readers take -1 for.
        const double length = is_network_address(entry->path) && entry->length <= 0 ? -1 : entry->length;
        file.write_line("Length" + suffix + std::to_string(int(std::clamp<double>(length, INT_MIN, INT_MAX))));
    }
    file.write_line("Version=2");
    return file.commit();
}
