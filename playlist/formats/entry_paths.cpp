#include "playlist/formats/entry_paths.h"

#include "common/core/paths.h"
#include "common/core/text.h"

#include <vector>

namespace {

bool is_address(std::wstring_view path) {
    return path.find(L"://") != path.npos;
}

bool names_drive(std::wstring_view path) {
    return path.size() >= 2 && path[1] == L':' && (path.size() == 2 || path[2] == L'\\' || path[2] == L'/');
}

// How many components ".." cannot climb out of: the drive, or the server and the share. 0 when the path names neither.
std::size_t root_size(std::wstring_view path) {
    return path.starts_with(L"\\\\") ? 2 : names_drive(path);
}

std::vector<std::wstring_view> components_of(std::wstring_view path) {
    std::vector<std::wstring_view> parts = split(path, L'\\');
    std::erase(parts, L"");
    return parts;
}

} // namespace

bool is_relative_path(std::wstring_view path) {
    return !is_address(path) && !names_drive(path) && !path.starts_with(L'\\');
}

std::wstring resolve_path(std::wstring_view folder, std::wstring_view path) {
    std::wstring_view file = container_file_of(path);
    if (is_address(path) || !is_relative_path(file))
        return std::wstring(path);
    return std::wstring(path.substr(0, path.size() - file.size())) + join_path(folder, file);
}

std::wstring make_relative_path(std::wstring_view folder, std::wstring_view path) {
    std::size_t root = root_size(path);
    if (root == 0 || root != root_size(folder) || path.find(L'|') != path.npos)
        return std::wstring(path);

    std::vector<std::wstring_view> from = components_of(folder);
    std::vector<std::wstring_view> to = components_of(path);
    std::size_t shared = 0;
    while (shared < from.size() && shared + 1 < to.size() && equal_ignoring_case(from[shared], to[shared]))
        ++shared;
    if (shared < root)
        return std::wstring(path);

    std::wstring relative;
    for (std::size_t level = shared; level < from.size(); ++level)
        relative += L"..\\";
    for (std::size_t level = shared; level < to.size(); ++level)
        relative.append(to[level]).push_back(L'\\');
    relative.pop_back();
    // M3U would take the one for a comment, and PLS would drop the other.
    return relative.starts_with(L'#') || relative.starts_with(L' ') ? L".\\" + relative : relative;
}
