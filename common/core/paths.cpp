#include "common/core/paths.h"

#include "common/core/core.h"
#include "common/core/text.h"

#include <shlobj.h>

#include <algorithm>

namespace {

constexpr std::wstring_view separators = L"\\/";
constexpr std::wstring_view network_schemes[] = {L"http://", L"mms://", L"mmsh://", L"mmst://", L"mmsu://"};
constexpr int media_folder_homes[] = {CSIDL_PERSONAL, CSIDL_PROFILE, CSIDL_LOCAL_APPDATA};

std::wstring shell_folder(int id) {
    wchar_t path[MAX_PATH] = {};
    return SHGetFolderPathW(nullptr, id, nullptr, SHGFP_TYPE_CURRENT, path) == S_OK ? path : L"";
}

} // namespace

std::wstring_view file_name_of(std::wstring_view path) {
    return path.substr(path.find_last_of(separators) + 1);
}

std::wstring_view folder_of(std::wstring_view path) {
    std::size_t separator = path.find_last_of(separators);
    return path.substr(0, separator == path.npos ? 0 : separator);
}

std::wstring_view extension_of(std::wstring_view path) {
    std::wstring_view name = file_name_of(path);
    std::size_t dot = name.rfind(L'.');
    return name.substr(dot == name.npos ? name.size() : dot + 1);
}

bool has_extension(std::wstring_view path, std::initializer_list<std::wstring_view> extensions) {
    std::wstring_view actual = extension_of(path);
    return std::ranges::any_of(extensions, [&](auto wanted) { return equal_ignoring_case(actual, wanted); });
}

std::wstring join_path(std::wstring_view folder, std::wstring_view name) {
    std::wstring path(folder);
    if (!path.empty() && separators.find(path.back()) == separators.npos)
        path += L'\\';
    return path.append(name);
}

std::wstring_view container_file_of(std::wstring_view path) {
    return path.substr(path.rfind(L'|') + 1);
}

bool is_network_address(std::wstring_view path) {
    return std::ranges::any_of(network_schemes, [&](auto scheme) { return starts_with_ignoring_case(path, scheme); });
}

bool is_secure_address(std::wstring_view path) {
    return starts_with_ignoring_case(path, L"https://");
}

std::wstring full_path(const std::wstring& path) {
    std::wstring result(GetFullPathNameW(path.c_str(), 0, nullptr, nullptr), L'\0');
    DWORD length = GetFullPathNameW(path.c_str(), DWORD(result.size()), result.data(), nullptr);
    return length > 0 && length < result.size() ? result.substr(0, length) : path;
}

std::wstring module_file_path(HINSTANCE module) {
    for (std::wstring path(MAX_PATH, L'\0');; path.resize(path.size() * 2)) {
        DWORD length = GetModuleFileNameW(module, path.data(), DWORD(path.size()));
        if (length < path.size())
            return path.substr(0, length);
    }
}

std::wstring program_folder() {
    return std::wstring(folder_of(module_file_path(core::get_instance())));
}

std::wstring default_media_folder() {
    for (const int home : media_folder_homes)
        if (std::wstring folder = shell_folder(home); !folder.empty())
            return join_path(folder, L"VuMo Music");
    return join_path(program_folder(), L"VuMo Music");
}
