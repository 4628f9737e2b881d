// Where a writer's encoded bytes go: a new file, or the FIFO from which a broadcast takes them. A failed write is
// remembered, so that the writer can report it. One thread writes; the FIFO may be read from another.
#pragma once

#include "common/core/handles.h"
#include "common/core/sync_chunk.h"

#include <cstdint>
#include <span>
#include <string>

class encoded_output {
public:
    // Never replaces a file: the name is made free with "(1)" before the extension, and false means that no new file
    // could be created. `path` then holds the name that was tried.
    bool create_file(const std::wstring& wanted, std::wstring& path);
    void close_file() { file_.reset(); }
    bool has_file() const { return bool(file_); }

    void deliver(std::span<const std::byte> bytes);
    void deliver(const void* data, int bytes) { deliver({static_cast<const std::byte*>(data), std::size_t(bytes)}); }
    // Overwrites bytes already delivered to the file, such as a header that is known only at the end.
    void overwrite(std::int64_t offset, std::span<const std::byte> bytes);
    // The file's position, for formats that go back to fill in a header; 0 for the FIFO.
    std::int64_t position() const;
    bool seek(std::int64_t offset);
    bool seekable() const { return has_file(); }

    void fail() { failed_ = true; }
    bool failed() const { return failed_; }
    void clear_failure() { failed_ = false; }

    sync_chunk cast;

private:
    unique_handle file_;
    bool failed_ = false;
};
