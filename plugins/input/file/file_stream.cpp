#include "plugins/input/file/file_stream.h"

#include "common/core/paths.h"

#include <algorithm>
#include <climits>

namespace {

constexpr int copy_block_size = 256 * 1024;

bool is_address(std::wstring_view path) {
    return path.find(L"://") != path.npos;
}

} // namespace

bool file_stream::open(const wchar_t* location) {
    close();
    if (is_address(location))
        return false;
    path = location;
    file_path_ = full_path(std::wstring(container_file_of(path)));
    return original_.open(file_path_, disk_file::access::read);
}

void file_stream::close() {
    abandon_rewrite();
    original_.close();
    position_ = 0;
}

int file_stream::read(void* buffer, int bytes) {
    int count = peek(buffer, bytes);
    position_ += count;
    return count;
}

int file_stream::peek(void* buffer, int bytes) {
    return bytes > 0 ? shown().read(position_, buffer, bytes) : 0;
}

int file_stream::seek(std::int64_t offset, int origin) {
    std::int64_t base = origin == SEEK_END ? get_size() : origin == SEEK_CUR ? position_ : 0;
    if (offset < -base || offset > INT64_MAX - INT_MAX - base)
        return -1;
    position_ = base + offset;
    return 0;
}

int file_stream::get_buffered() {
    return int(std::clamp<std::int64_t>(get_size() - position_, 0, INT_MAX));
}

bool file_stream::set_mode(const wchar_t* mode) {
    position_ = 0;
    return std::wstring_view(mode).find(L'+') != std::wstring_view::npos ? begin_rewrite() : commit_rewrite();
}

int file_stream::write(const void* data, int bytes) {
    if (bytes <= 0 || !ensure_copy(original_.size()))
        return 0;
    int count = copy_.write(position_, data, bytes);
    position_ += count;
    return count;
}

void file_stream::truncate(std::int64_t position) {
    if (position >= 0 && ensure_copy(std::min(position, original_.size())))
        copy_.resize(position);
}

bool file_stream::begin_rewrite() {
    abandon_rewrite();
    rewriting_ = original_.is_open() && disk_file().open(file_path_, disk_file::access::read_write);
    return rewriting_;
}

bool file_stream::ensure_copy(std::int64_t kept_bytes) {
    if (!rewriting_ || replacement_)
        return copy_.is_open();

    replacement_.emplace(file_path_);
    std::vector<std::byte> block(copy_block_size);
    for (std::int64_t offset = 0; offset < kept_bytes; offset += copy_block_size) {
        int count = int(std::min<std::int64_t>(copy_block_size, kept_bytes - offset));
        if (!replacement_->ok() || original_.read(offset, block.data(), count) != count)
            return false;
        replacement_->write(block.data(), count);
    }
    const std::wstring& temporary_path = replacement_->close_temporary();
    return replacement_->ok() && copy_.open(temporary_path, disk_file::access::read_write);
}

bool file_stream::commit_rewrite() {
    if (!replacement_)
        return std::exchange(rewriting_, false);

    // After a failed read, what the caller wrote back may lack a part of the file.
    bool intact = copy_.is_open() && !copy_.has_failed() && !original_.has_failed();
    copy_.close();
    original_.close();
    bool replaced = intact && replacement_->commit();
    abandon_rewrite();
    original_.open(file_path_, disk_file::access::read);
    return replaced;
}

void file_stream::abandon_rewrite() {
    copy_.close();
    replacement_.reset();
    rewriting_ = false;
}
