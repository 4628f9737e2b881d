/*
 * Takes a playlist from its path to list_info records, for the formats that derive from
 * text_playlist_reader. read_all asks accepts(), gets the bytes through fetch() or parse_file(),
 * has parse() split them into entries, and resolves each against the list's own address or folder.
 * An entry that resolves to no path is kept with display text alone; read() runs read_all and
 * drops those.
 */
#include "playlist/formats/text_playlist_reader.h"

#include "common/core/files.h"
#include "common/core/paths.h"
#include "common/core/text.h"
#include "common/core/utility.h"
#include "playlist/formats/entry_paths.h"

#include <shlwapi.h>

namespace {

constexpr std::size_t max_fetched_size = 4 << 20;
constexpr std::size_t entries_between_messages = 2'000;

bool is_fetchable(std::wstring_view path) {
    return starts_with_ignoring_case(path, L"http://") || starts_with_ignoring_case(path, L"ftp://");
}

// A failed or an empty download both give nothing, so read_all returns false without calling
// parse().
std::optional<std::string> fetch(const wchar_t* address) {
    std::string bytes;
    if (!utility::open_url(address, nullptr, bytes, max_fetched_size) || bytes.empty())
        return std::nullopt;
    // What follows a zero byte is no text, unless the text is of UTF-16 or UTF-32, which hold zero bytes.
    return is_wide(form_at_start(bytes).encoding) ? bytes : bytes.substr(0, bytes.find('\0'));
}

// Empty unless the result is a network address.
std::wstring resolve_address(const wchar_t* base, std::wstring_view listed) {
    std::wstring address(trimmed(listed));
    if (is_relative_path(address)) {
        std::wstring relative = replace_all(address, L"\\", L"/");
        // UrlCombineW takes the room in the buffer through `length` and puts the length of the
        // result there, without the terminator, so the second resize cuts the string to fit. On
        // failure it is cut to nothing.
        auto length = static_cast<DWORD>(std::wcslen(base) + relative.size() + 2);
        address.resize(length);
        bool combined = SUCCEEDED(UrlCombineW(base, relative.c_str(), address.data(), &length, 0));
        address.resize(combined ? length : 0);
    }
    return is_network_address(address) ? address : std::wstring();
}

} // namespace

bool text_playlist_reader::read(const wchar_t* path, std::vector<list_info>& entries) {
    // Collected apart from the caller's vector, so that only entries with a path are added to it,
    // behind what it already holds.
    std::vector<list_info> all;
    if (!read_all(path, all))
        return false;
    for (list_info& entry : all)
        if (!entry.path.empty())
            entries.push_back(std::move(entry));
    return true;
}

bool text_playlist_reader::read_all(const wchar_t* path, std::vector<list_info>& entries) {
    if (!accepts(or_empty(path)))
        return false;
    bool fetched = is_fetchable(path);
    std::optional<std::vector<listed_entry>> listed;
    // A list of tens of thousands of entries takes a while to read and resolve before its first row; the windows
    // answer meanwhile, as they do between its rows.
    utility::message_pump();
    if (!fetched)
        listed = parse_file(path);
    else if (std::optional<std::string> bytes = fetch(path))
        listed = parse(*bytes);
    if (!listed)
        return false;

    std::wstring folder(folder_of(full_path(path)));
    std::size_t resolved_count = 0;
    for (listed_entry& entry : *listed) {
        if (++resolved_count % entries_between_messages == 0)
            utility::message_pump();
        // A view into entry.path, which therefore must not be moved from before the last use of
        // `written` below.
        std::wstring_view written = trimmed(entry.path);
        if (written.empty() && entry.text.empty())
            continue;
        std::wstring resolved;
        if (!written.empty())
            resolved = fetched ? resolve_address(path, written) : resolve_path(folder, local_path_of(written));
        for (const std::wstring& other : entry.other_paths) {
            // Other places count only for a local list whose file is missing. If "a.mp3" and
            // "b.mp3" are missing and "c.mp3" exists, `resolved` becomes "c.mp3" and the next
            // round stops here. If none exists, the first path stays, so the entry still shows
            // where its file was expected.
            if (fetched || resolved.empty() || is_network_address(resolved) ||
                file_exists(std::wstring(container_file_of(resolved))))
                break;
            if (std::wstring found = resolve_path(folder, local_path_of(trimmed(other)));
                is_network_address(found) || file_exists(std::wstring(container_file_of(found))))
                resolved = std::move(found);
        }
        if (!resolved.empty())
            entries.push_back({.path = std::wstring(trimmed(resolved)), .title = std::move(entry.title)});
        else
            entries.push_back({.display = written.empty() ? std::move(entry.text) : std::wstring(written)});
    }
    return true;
}

std::optional<std::vector<listed_entry>> text_playlist_reader::parse_file(const std::wstring& path) const {
    std::optional<std::string> bytes = read_file(path, max_local_size);
    return bytes ? parse(*bytes) : std::nullopt;
}
