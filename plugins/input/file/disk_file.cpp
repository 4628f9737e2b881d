#include "plugins/input/file/disk_file.h"

#include "common/core/file_replacement.h"

#include <algorithm>
#include <cstring>

namespace {

constexpr int window_size = 16 * 1024;

OVERLAPPED at(std::int64_t offset) {
    OVERLAPPED position{};
    position.Offset = DWORD(offset);
    position.OffsetHigh = DWORD(offset >> 32);
    return position;
}

} // namespace

bool disk_file::open(const std::wstring& path, access wanted) {
    close();
    DWORD rights = wanted == access::read ? GENERIC_READ : GENERIC_READ | GENERIC_WRITE;
    auto open_file = [&] {
        file_.reset(CreateFileW(path.c_str(), rights, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                                OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr));
    };
    open_file();
    if (!file_ && GetLastError() == ERROR_FILE_NOT_FOUND) {
        restore_interrupted_replacement(path);
        open_file();
    }
    LARGE_INTEGER size;
    if (file_ && GetFileSizeEx(file_.get(), &size))
        size_ = size.QuadPart;
    else
        close();
    return is_open();
}

void disk_file::close() {
    *this = disk_file();
}

int disk_file::read(std::int64_t offset, void* buffer, int bytes) {
    int copied = copy_from_window(offset, buffer, bytes);
    offset += copied;
    buffer = static_cast<std::byte*>(buffer) + copied;
    bytes -= copied;
    if (bytes == 0)
        return copied;
    if (bytes >= window_size)
        return copied + read_unbuffered(offset, buffer, bytes);

    window_.resize(window_size);
    window_.resize(read_unbuffered(offset, window_.data(), window_size));
    window_offset_ = offset;
    return copied + copy_from_window(offset, buffer, bytes);
}

int disk_file::write(std::int64_t offset, const void* data, int bytes) {
    window_.clear();
    OVERLAPPED position = at(offset);
    DWORD written = 0;
    failed_ |= !WriteFile(file_.get(), data, bytes, &written, &position) || int(written) != bytes;
    size_ = std::max(size_, offset + written);
    return int(written);
}

void disk_file::resize(std::int64_t size) {
    window_.clear();
    failed_ |= !SetFilePointerEx(file_.get(), {.QuadPart = size}, nullptr, FILE_BEGIN) || !SetEndOfFile(file_.get());
    size_ = size;
}

int disk_file::read_unbuffered(std::int64_t offset, void* buffer, int bytes) {
    OVERLAPPED position = at(offset);
    DWORD count = 0;
    if (!ReadFile(file_.get(), buffer, bytes, &count, &position) && GetLastError() != ERROR_HANDLE_EOF)
        failed_ = true;
    if (count > 0)
        size_ = std::max(size_, offset + count);
    return int(count);
}

int disk_file::copy_from_window(std::int64_t offset, void* buffer, int bytes) const {
    std::int64_t start = offset - window_offset_;
    if (start < 0 || start >= std::ssize(window_))
        return 0;
    int count = std::min(bytes, int(std::ssize(window_) - start));
    std::memcpy(buffer, window_.data() + start, count);
    return count;
}
