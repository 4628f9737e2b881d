// A stream over bytes that its owner appends: the way a CD track that carries DTS frames reaches the input that
// decodes them. Used on the playback thread only.
#pragma once

#include "contracts/stream.h"

#include <cstdint>
#include <vector>

class memory_stream final : public created_component<stream> {
public:
    explicit memory_stream(std::int64_t size) : size_(size) {}

    bool open(const wchar_t* location) override;
    void close() override {}
    int read(void* buffer, int bytes) override;
    int peek(void* buffer, int bytes) override;
    int seek(std::int64_t, int) override { return 0; }
    std::int64_t get_size() override { return size_; }
    bool can_seek() override { return false; }
    std::int64_t tell() override { return 0; }
    int get_buffered() override { return int(bytes_.size() - front_); }
    bool is_finished() override { return finished_; }
    bool set_mode(const wchar_t*) override { return false; }
    int write(const void* data, int bytes) override;

    void clear();
    // No more bytes will come.
    void finish(bool finished = true) { finished_ = finished; }

private:
    std::vector<std::uint8_t> bytes_;
    std::size_t front_ = 0;
    std::int64_t size_;
    bool finished_ = false;
};
