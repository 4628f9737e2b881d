// One member of an archive, as a stream for the member's own decoder and tag. It opens "member|archive", and then has
// the member's name as its `path`. No registry lookup yields one.
#pragma once

#include "contracts/stream.h"

class member_stream : public created_component<stream> {
public:
    bool open(const wchar_t* location) final;
    void close() override { position_ = size_ = 0; }
    int read(void* buffer, int bytes) final;
    int peek(void* buffer, int bytes) final;
    int seek(std::int64_t offset, int origin) final;
    std::int64_t get_size() final { return size_; }
    bool can_seek() final { return true; }
    std::int64_t tell() final { return position_; }
    int get_buffered() final { return 0; }

private:
    // The member's size, or a negative number when it cannot be opened.
    virtual std::int64_t open_member(const std::wstring& archive, const std::wstring& name) = 0;
    // The range lies within that size. Fewer bytes mean a damaged archive.
    virtual int read_at(std::int64_t offset, char* buffer, int bytes) = 0;

    std::int64_t position_ = 0;
    std::int64_t size_ = 0;
};

// Chooses the kind of archive by its extension. Null on failure.
component_ptr<stream> open_member_stream(const std::wstring& entry_path);
