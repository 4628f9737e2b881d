#include "playlist/formats/m3u.h"

#include "common/core/file_replacement.h"
#include "common/core/paths.h"
#include "common/core/text.h"
#include "playlist/formats/entry_paths.h"

bool m3u_reader::accepts(std::wstring_view path) const {
    return has_extension(path, {L"m3u", L"m3u8"});
}

std::optional<std::vector<listed_entry>> m3u_reader::parse(std::string_view bytes) const {
    std::vector<listed_entry> entries;
    // Without a mark, today's tools write UTF-8 and older ones the code page; the two are told apart by the bytes.
    const bool unmarked_utf8 = reads_as_utf8(bytes);
    std::optional<bool> utf8; // decided by the first line that is long enough to tell
    for (std::string_view line : split(bytes, '\n')) {
        line = line.substr(0, line.find_last_not_of(" \t\r\v\f") + 1);
        if (!utf8 && line.starts_with(utf8_bom)) {
            utf8 = true;
            line.remove_prefix(utf8_bom.size());
        } else if (!utf8 && line.size() > utf8_bom.size()) {
            utf8 = unmarked_utf8;
        }
        if (!line.starts_with('#'))
            entries.push_back({utf8.value_or(unmarked_utf8) ? from_utf8(line) : from_ansi(line)});
    }
    return entries;
}

bool write_m3u(const std::wstring& path, std::span<list_info* const> entries, std::wstring_view folder) {
    file_replacement file(path);
    for (const list_info* entry : entries)
        file.write_line(to_ansi(make_relative_path(folder, entry->path)));
    return file.commit();
}

bool write_m3u8(const std::wstring& path, std::span<list_info* const> entries, std::wstring_view folder) {
    file_replacement file(path);
    if (!entries.empty())
        file.write(utf8_bom);
    for (const list_info* entry : entries)
        file.write_line(to_utf8(make_relative_path(folder, entry->path)));
    return file.commit();
}
