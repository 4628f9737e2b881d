/*
 * Gives an archive member the behaviour of a seekable file. This base keeps the position and the
 * size and clips requests to them, so the derived classes only have to open a member and copy from
 * a valid range.
 */
#include "plugins/input/archive/member_stream.h"

#include "common/core/paths.h"
#include "common/core/text.h"
#include "plugins/input/archive/rar_archive.h"
#include "plugins/input/archive/zip_archive.h"

#include <algorithm>

bool member_stream::open(const wchar_t* location) {
    close();
    auto parts = split(location, L'|');
    // Exactly one "|" is accepted: "a.mp3|b.zip" gives the member "a.mp3" and the archive "b.zip".
    if (parts.size() != 2)
        return false;
    path = parts[0];
    std::int64_t size = open_member(std::wstring(parts[1]), path);
    size_ = std::max<std::int64_t>(size, 0);
    return size >= 0;
}

int member_stream::read(void* buffer, int bytes) {
    int count = peek(buffer, bytes);
    position_ += count;
    return count;
}

int member_stream::peek(void* buffer, int bytes) {
    // At the end nothing is left, so the count is 0 and `read_at` is not called.
    int wanted = int(std::min<std::int64_t>(bytes, size_ - position_));
    return wanted > 0 ? read_at(position_, static_cast<char*>(buffer), wanted) : 0;
}

int member_stream::seek(std::int64_t offset, int origin) {
    std::int64_t base = origin == SEEK_END ? size_ : origin == SEEK_CUR ? position_ : 0;
    // With size 100 and position 40, SEEK_CUR accepts offsets from -40 to 60. A refused seek
    // leaves the position alone.
    if (origin < SEEK_SET || origin > SEEK_END || offset < -base || offset > size_ - base)
        return -1;
    position_ = base + offset;
    return 0;
}

component_ptr<stream> open_member_stream(const std::wstring& entry_path) {
    component_ptr<stream> member;
    // The archive stands last in "member|archive", so its extension decides, not the member's.
    if (has_extension(entry_path, {L"zip"}))
        member.reset(new zip_member_stream);
    else if (has_extension(entry_path, {L"rar"}))
        member.reset(new rar_member_stream);
    return member && member->open(entry_path.c_str()) ? std::move(member) : nullptr;
}
