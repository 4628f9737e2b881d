#include "common/core/file_replacement.h"

#include <atomic>
#include <functional>

#include "common/core/text.h"

namespace {

constexpr std::size_t buffer_size = 64 << 10;
constexpr int move_attempts = 6;
constexpr DWORD move_pause_ms = 20;
constexpr DWORD inherited_attributes = FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_SYSTEM;

std::size_t name_start(std::wstring_view path) {
    return path.find_last_of(L"\\/") + 1;
}

// Short, so that it fits beside the longest name, and the same each time, so that the next save clears away what a
// crash has left.
std::wstring temporary_name_for(std::wstring_view path, const std::wstring& ending) {
    const auto hash = static_cast<unsigned>(std::hash<std::wstring_view>{}(path.substr(name_start(path))));
    return std::wstring(path.substr(0, name_start(path))) + format_wide(L"~%08x.%s", hash, ending);
}

std::wstring temporary_path_for(std::wstring_view path) {
    return temporary_name_for(path, L"tmp");
}

// Unique, since an old file that is still open keeps its name until its last handle closes.
std::wstring retired_path_for(std::wstring_view path) {
    static std::atomic<unsigned> serial;
    return temporary_name_for(path, format_wide(L"%lu.%u.old", GetCurrentProcessId(), ++serial));
}

unique_handle open_exclusively(const std::wstring& path, DWORD disposition) {
    return unique_handle(CreateFileW(path.c_str(), GENERIC_WRITE, 0, nullptr, disposition, 0, nullptr));
}

// Virus scanners and indexers hold a file for a moment after it has changed.
bool move_patiently(const std::wstring& from, const std::wstring& to) {
    for (int attempt = 1;; ++attempt) {
        if (MoveFileExW(from.c_str(), to.c_str(), MOVEFILE_REPLACE_EXISTING))
            return true;
        const DWORD error = GetLastError();
        if (attempt == move_attempts || (error != ERROR_SHARING_VIOLATION && error != ERROR_ACCESS_DENIED))
            return false;
        Sleep(move_pause_ms);
    }
}

// A file that is open cannot be overwritten, but it can be renamed, and it vanishes when its last handle closes.
bool move_over_open_file(const std::wstring& from, const std::wstring& to) {
    const std::wstring retired = retired_path_for(to);
    if (!MoveFileW(to.c_str(), retired.c_str()))
        return false;
    if (!move_patiently(from, to)) {
        move_patiently(retired, to);
        return false;
    }
    DeleteFileW(retired.c_str());
    return true;
}

} // namespace

void restore_interrupted_replacement(const std::wstring& path) {
    WIN32_FIND_DATAW entry;
    const unique_find listing(FindFirstFileW(temporary_name_for(path, L"*.old").c_str(), &entry));
    if (!listing)
        return;
    const std::wstring folder = path.substr(0, name_start(path));
    do {
        // Only a kill between the two renames leaves no file under the name.
        const std::wstring retired = folder + entry.cFileName;
        if (GetFileAttributesW(path.c_str()) != INVALID_FILE_ATTRIBUTES || !MoveFileW(retired.c_str(), path.c_str()))
            DeleteFileW(retired.c_str());
    } while (FindNextFileW(listing.get(), &entry));
}

file_replacement::file_replacement(std::wstring path)
    : path_(std::move(path)), temporary_path_(temporary_path_for(path_)) {
    if (!path_.empty())
        file_ = open_exclusively(temporary_path_, CREATE_ALWAYS);
    ok_ = owns_temporary_ = static_cast<bool>(file_);
    if (ok_)
        restore_interrupted_replacement(path_);
}

file_replacement::~file_replacement() {
    file_.reset();
    if (owns_temporary_)
        DeleteFileW(temporary_path_.c_str());
}

void file_replacement::write(std::string_view bytes) {
    if (buffer_.size() + bytes.size() > buffer_size)
        flush_buffer();
    if (bytes.size() > buffer_size)
        write_through(bytes);
    else
        buffer_.append(bytes);
}

void file_replacement::write_line(std::string_view line) {
    write(line);
    write("\r\n");
}

const std::wstring& file_replacement::close_temporary() {
    flush_buffer();
    file_.reset();
    return temporary_path_;
}

bool file_replacement::commit() {
    flush_buffer();
    WIN32_FILE_ATTRIBUTE_DATA old_file{};
    GetFileAttributesExW(path_.c_str(), GetFileExInfoStandard, &old_file);
    const bool replaceable = !(old_file.dwFileAttributes & (FILE_ATTRIBUTE_READONLY | FILE_ATTRIBUTE_DIRECTORY));
    const bool writable = std::exchange(ok_, false) && replaceable;
    if (!writable || !finish_temporary(old_file.ftCreationTime))
        return false;
    if (!move_patiently(temporary_path_, path_) && !move_over_open_file(temporary_path_, path_))
        return false;
    owns_temporary_ = false;
    if (old_file.dwFileAttributes & inherited_attributes)
        SetFileAttributesW(path_.c_str(), (old_file.dwFileAttributes & inherited_attributes) | FILE_ATTRIBUTE_ARCHIVE);
    return true;
}

void file_replacement::write_through(std::string_view bytes) {
    DWORD count = 0;
    ok_ = ok_ && WriteFile(file_.get(), bytes.data(), static_cast<DWORD>(bytes.size()), &count, nullptr) &&
          count == bytes.size();
}

void file_replacement::flush_buffer() {
    if (!buffer_.empty())
        write_through(buffer_);
    buffer_.clear();
}

// The bytes must be on the disk before the name points to them, or a power cut leaves an empty file.
bool file_replacement::finish_temporary(const FILETIME& created) {
    const unique_handle file = file_ ? std::move(file_) : open_exclusively(temporary_path_, OPEN_EXISTING);
    if (!file)
        return false;
    SetFileTime(file.get(), &created, nullptr, nullptr);
    return FlushFileBuffers(file.get());
}

bool write_file(const std::wstring& path, std::string_view bytes) {
    file_replacement file(path);
    file.write(bytes);
    return file.commit();
}
