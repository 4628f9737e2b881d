/*
 * Tests, opens, reads and renames files through the Windows file functions, and reports failure by
 * an empty or false result.
 */
#include "common/core/files.h"

bool file_exists(const std::wstring& path) {
    return GetFileAttributesW(path.c_str()) != INVALID_FILE_ATTRIBUTES;
}

unique_handle open_for_reading(const std::wstring& path) {
    return unique_handle(CreateFileW(path.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                                     nullptr, OPEN_EXISTING, FILE_FLAG_SEQUENTIAL_SCAN, nullptr));
}

std::optional<std::string> read_file(const std::wstring& path, std::size_t size_limit) {
    const unique_handle file = open_for_reading(path);
    LARGE_INTEGER size;
    // ReadFile counts in 32 bits, so a size with a high part is refused before anything is
    // allocated.
    if (!file || !GetFileSizeEx(file.get(), &size) || size.HighPart != 0 || size.LowPart > size_limit)
        return std::nullopt;
    std::string bytes(size.LowPart, '\0');
    DWORD count = 0;
    // A file that shrinks after its size was taken yields fewer bytes, and counts as a failure.
    if (!ReadFile(file.get(), bytes.data(), size.LowPart, &count, nullptr) || count != size.LowPart)
        return std::nullopt;
    return bytes;
}

bool set_file_aside(const std::wstring& path) {
    const DWORD attributes = GetFileAttributesW(path.c_str());
    if (attributes == INVALID_FILE_ATTRIBUTES)
        return true;
    if (attributes & FILE_ATTRIBUTE_DIRECTORY)
        return false;
    std::wstring aside = path + L".broken";
    for (int number = 2; file_exists(aside); ++number)
        aside = path + L".broken" + std::to_wstring(number);
    // MoveFileW does not overwrite, so a name taken since the loop makes this fail.
    return MoveFileW(path.c_str(), aside.c_str());
}
