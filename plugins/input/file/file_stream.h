// The stream for files on disk. A container path opens the file that its last part names.
//
// A rewrite goes to a copy, made at the first change, which takes the file's place when the rewrite ends.
#pragma once

#include "common/core/file_replacement.h"
#include "contracts/stream.h"
#include "plugins/input/file/disk_file.h"

#include <optional>

class file_stream : public created_component<stream> {
public:
    bool open(const wchar_t* location) override;
    void close() override;
    int read(void* buffer, int bytes) override;
    int peek(void* buffer, int bytes) override;
    int seek(std::int64_t offset, int origin) override;
    std::int64_t get_size() override { return shown().size(); }
    bool can_seek() override { return true; }
    std::int64_t tell() override { return position_; }
    int get_buffered() override;
    bool set_mode(const wchar_t* mode) override;
    int write(const void* data, int bytes) override;
    void truncate(std::int64_t position) override;

private:
    disk_file& shown() { return copy_.is_open() ? copy_ : original_; }
    bool begin_rewrite();
    bool ensure_copy(std::int64_t kept_bytes);
    bool commit_rewrite();
    void abandon_rewrite();

    std::wstring file_path_;
    disk_file original_;
    std::int64_t position_ = 0;
    bool rewriting_ = false;
    std::optional<file_replacement> replacement_;
    disk_file copy_; // after replacement_, which can delete its temporary file only once this has closed it
};
