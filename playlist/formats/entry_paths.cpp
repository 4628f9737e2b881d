/*
 * Translates between the paths written in a playlist file and those of the tracks. `local_path_of`
 * undoes file URLs, `resolve_path` puts a folder before a relative path, and `make_relative_path`
 * goes the other way by comparing components. They share the small tests for addresses, drives and
 * roots at the top.
 */
#include "playlist/formats/entry_paths.h"

#include "common/core/paths.h"
#include "common/core/text.h"

#include <charconv>
#include <vector>

namespace {

bool is_address(std::wstring_view path) {
    return path.find(L"://") != path.npos;
}

// "C:" and "C:\a" name a drive; "C:a" does not and therefore counts as relative.
bool names_drive(std::wstring_view path) {
    return path.size() >= 2 && path[1] == L':' && (path.size() == 2 || path[2] == L'\\' || path[2] == L'/');
}

// How many components ".." cannot climb out of: the drive, or the server and the share. 0 when the path names neither.
std::size_t root_size(std::wstring_view path) {
    return path.starts_with(L"\\\\") ? 2 : names_drive(path);
}

// Dropping empty parts removes the leading backslashes of "\\server\share\a", so that server and
// share are the first two components, as `root_size` counts them.
std::vector<std::wstring_view> components_of(std::wstring_view path) {
    std::vector<std::wstring_view> parts = split(path, L'\\');
    std::erase(parts, L"");
    return parts;
}

// Works on bytes and decodes them at the end, since one letter may be spread over several escapes,
// as "ä" is over "%C3%A4".
std::wstring without_escapes(std::wstring_view text) {
    const std::string address = to_utf8(text);
    std::string bytes;
    for (std::size_t at = 0; at < address.size(); ++at) {
        unsigned char value = 0;
        const char* digits = address.data() + at + 1;
        // Both characters have to be hex digits; a stray "%" as in "100% a" is kept as text.
        if (address[at] == '%' && at + 2 < address.size() &&
            std::from_chars(digits, digits + 2, value, 16).ptr == digits + 2) {
            bytes += char(value);
            at += 2;
        } else {
            bytes += address[at];
        }
    }
    return from_utf8(bytes);
}

} // namespace

std::wstring local_path_of(std::wstring_view text) {
    constexpr std::wstring_view scheme = L"file://";
    if (!starts_with_ignoring_case(text, scheme))
        return std::wstring(text);
    std::wstring_view rest = text.substr(scheme.size());
    const std::size_t host_end = std::min(rest.find(L'/'), rest.size());
    const std::wstring_view host = rest.substr(0, host_end);
    rest.remove_prefix(host_end);
    // The slash after the host is still there: "/C:/a%20b.mp3" becomes "\C:\a b.mp3". It is cut
    // off before a drive, but needed between a server and its share.
    std::wstring path = replace_all(without_escapes(rest), L"/", L"\\");
    // "file:///C:/a" and "file://localhost/C:/a" name the drive; "file://server/share/a" a share.
    if (host.empty() || equal_ignoring_case(host, L"localhost"))
        return names_drive(std::wstring_view(path).substr(1)) ? path.substr(1) : path;
    return L"\\\\" + std::wstring(host) + path;
}

bool is_relative_path(std::wstring_view path) {
    return !is_address(path) && !names_drive(path) && !path.starts_with(L'\\');
}

std::wstring resolve_path(std::wstring_view folder, std::wstring_view path) {
    std::wstring_view file = container_file_of(path);
    if (is_address(path) || !is_relative_path(file))
        return std::wstring(path);
    // What precedes the file in a joined path is put back unchanged.
    return std::wstring(path.substr(0, path.size() - file.size())) + join_path(folder, file);
}

std::wstring make_relative_path(std::wstring_view folder, std::wstring_view path) {
    std::size_t root = root_size(path);
    if (root == 0 || root != root_size(folder) || path.find(L'|') != path.npos)
        return std::wstring(path);

    std::vector<std::wstring_view> from = components_of(folder);
    std::vector<std::wstring_view> to = components_of(path);
    std::size_t shared = 0;
    // The last component of the path is never counted as shared, so at least the file name is left
    // to write and `relative` cannot be empty at `pop_back`.
    while (shared < from.size() && shared + 1 < to.size() && equal_ignoring_case(from[shared], to[shared]))
        ++shared;
    // Another drive, server or share cannot be reached by "..".
    if (shared < root)
        return std::wstring(path);

    // From "C:\lists\rock" to "C:\lists\pop\a.mp3" two components are shared; one level up and the
    // rest give "..\pop\a.mp3".
    std::wstring relative;
    for (std::size_t level = shared; level < from.size(); ++level)
        relative += L"..\\";
    for (std::size_t level = shared; level < to.size(); ++level)
        relative.append(to[level]).push_back(L'\\');
    relative.pop_back();
    // M3U would take the one for a comment, and PLS would drop the other.
    return relative.starts_with(L'#') || relative.starts_with(L' ') ? L".\\" + relative : relative;
}
