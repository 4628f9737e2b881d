// An open file that is read and written at given offsets, with a read-ahead buffer for small reads.
#pragma once

#include "common/core/handles.h"

#include <cstdint>
#include <string>
#include <vector>

class disk_file {
public:
    enum class access { read, read_write };

    // Others may go on writing, renaming and replacing the file, so that a playing track can be tagged.
    bool open(const std::wstring& path, access wanted);
    void close();
    bool is_open() const { return bool(file_); }

    // As of the last access: reading follows a file that another program is still writing.
    std::int64_t size() const { return size_; }
    // Whether the system refused a read or a write since `open`.
    bool has_failed() const { return failed_; }

    int read(std::int64_t offset, void* buffer, int bytes);
    int write(std::int64_t offset, const void* data, int bytes);
    void resize(std::int64_t size);

private:
    int read_unbuffered(std::int64_t offset, void* buffer, int bytes);
    int copy_from_window(std::int64_t offset, void* buffer, int bytes) const;

    unique_handle file_;
    std::int64_t size_ = 0;
    bool failed_ = false;
    std::vector<std::byte> window_;
    std::int64_t window_offset_ = 0;
};
