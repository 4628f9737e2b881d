/*
 * Sends encoded bytes to the file if one is open, else to the cast FIFO. Write errors set a flag
 * that stays until clear_failure, so callers may check it after several calls.
 */
#include "plugins/encoder/family/encoded_output.h"

#include "common/core/utility.h"

bool encoded_output::create_file(const std::wstring& wanted, std::wstring& path) {
    // Another program may take the free name between the look and the creation: then the next free one is taken.
    for (int attempt = 0; attempt < 100; ++attempt) {
        path = utility::make_file_path(wanted.c_str()).wstr();
        file_.reset(CreateFileW(path.c_str(), GENERIC_READ | GENERIC_WRITE, FILE_SHARE_READ, nullptr, CREATE_NEW,
                                FILE_ATTRIBUTE_NORMAL, nullptr));
        // Only a name taken meanwhile is worth another try; a missing folder or denied access
        // would fail each time.
        if (file_ || GetLastError() != ERROR_FILE_EXISTS)
            break;
    }
    return has_file();
}

void encoded_output::deliver(std::span<const std::byte> bytes) {
    if (bytes.empty())
        return;
    if (!file_) {
        cast.write(bytes.data(), int(bytes.size()));
        return;
    }
    DWORD written = 0;
    // A short write, as on a full disk, counts as a failure too.
    if (!WriteFile(file_.get(), bytes.data(), DWORD(bytes.size()), &written, nullptr) || written != bytes.size())
        failed_ = true;
}

std::int64_t encoded_output::position() const {
    LARGE_INTEGER at{};
    return file_ && SetFilePointerEx(file_.get(), {}, &at, FILE_CURRENT) ? at.QuadPart : 0;
}

bool encoded_output::seek(std::int64_t offset) {
    LARGE_INTEGER to{};
    to.QuadPart = offset;
    return file_ && SetFilePointerEx(file_.get(), to, nullptr, FILE_BEGIN);
}

void encoded_output::overwrite(std::int64_t offset, std::span<const std::byte> bytes) {
    const std::int64_t end = position();
    if (!seek(offset))
        return fail();
    deliver(bytes);
    // Later bytes must go on at the old end, and family_writer::close takes position 0 for an
    // empty file and deletes it.
    if (!seek(end))
        fail();
}
