// The stream that the player opens for a "cdda://" path. It carries no bytes: the CD input reads the disc itself.
#pragma once

#include "contracts/stream.h"

class cdda_stream final : public created_component<stream> {
public:
    bool open(const wchar_t* location) override;
    void close() override {}
    int read(void*, int) override { return 0; }
    int peek(void*, int) override { return 0; }
    int seek(std::int64_t, int) override { return -1; }
    std::int64_t get_size() override { return 0; }
    bool can_seek() override { return false; }
    std::int64_t tell() override { return 0; }
    int get_buffered() override { return 0; }
    bool is_finished() override { return true; }
};
