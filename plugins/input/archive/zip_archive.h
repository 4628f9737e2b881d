// Reading ZIP archives. A member is unpacked as it is read, and never held whole.
#pragma once

#include "plugins/input/archive/member_stream.h"

#include <optional>
#include <vector>
#include <zip.h>

// In the archive's order; nothing when the file is no archive.
std::optional<std::vector<std::wstring>> list_zip_members(const std::wstring& archive);

struct zip_closer {
    void operator()(zip_t* archive) const { zip_discard(archive); }
    void operator()(zip_file_t* member) const { zip_fclose(member); }
};

class zip_member_stream final : public member_stream {
public:
    void close() override;

private:
    std::int64_t open_member(const std::wstring& archive, const std::wstring& name) override;
    int read_at(std::int64_t offset, char* buffer, int bytes) override;
    bool unlock(const std::wstring& password, bool verify);
    bool rewind();
    bool unpack_more();
    std::int64_t window_end() const { return window_start_ + std::ssize(window_); }

    std::unique_ptr<zip_t, zip_closer> archive_;
    std::unique_ptr<zip_file_t, zip_closer> member_;
    zip_uint64_t index_ = 0;
    std::string password_;

    // The bytes unpacked last, so that peeking and short steps back need not unpack the member from its start again.
    std::vector<char> window_;
    std::int64_t window_start_ = 0;
};
