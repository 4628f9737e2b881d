// Reading RAR archives. UnRAR only pushes a member's bytes, so a member is unpacked whole into memory.
#pragma once

#include "plugins/input/archive/member_stream.h"

#include <optional>
#include <vector>

// In the archive's order; nothing when the file is no archive.
std::optional<std::vector<std::wstring>> list_rar_members(const std::wstring& archive);

class rar_member_stream final : public member_stream {
private:
    std::int64_t open_member(const std::wstring& archive, const std::wstring& name) override;
    int read_at(std::int64_t offset, char* buffer, int bytes) override;

    // In blocks of one size: a 32-bit process seldom has room for a large member in one piece.
    std::vector<std::string> blocks_;
};
