// One byte range of another stream, as if it were a whole stream. It has no position of its own, so nothing else may
// move the base stream while the window is read.
#pragma once

#include "contracts/stream.h"

struct byte_range {
    std::int64_t start = 0;
    std::int64_t end = 0;
};

class window_stream final : public created_component<stream> {
public:
    // `base` must outlive the window.
    void attach(stream& base, byte_range range);

    bool open(const wchar_t*) override { return true; }
    void close() override {}
    int read(void* buffer, int bytes) override { return base_->read(buffer, limited(bytes)); }
    int peek(void* buffer, int bytes) override { return base_->peek(buffer, limited(bytes)); }
    int seek(std::int64_t offset, int origin) override;
    std::int64_t get_size() override { return range_.end - range_.start; }
    bool can_seek() override { return base_->can_seek(); }
    std::int64_t tell() override { return base_->tell() - range_.start; }
    int get_buffered() override { return 0; }

private:
    int limited(int bytes) const;

    stream* base_ = nullptr;
    byte_range range_;
};
