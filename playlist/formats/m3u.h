// M3U: one path a line, ended by CR LF, LF or CR. The bytes tell the encoding as they do for every list (text.h), not
// the extension. A file is read a piece at a time, so that a line of any length costs no more memory than a path.
#pragma once

#include "playlist/formats/text_playlist_reader.h"

#include <span>

class m3u_reader : public text_playlist_reader {
    bool accepts(std::wstring_view path) const override;
    std::optional<std::vector<listed_entry>> parse(std::string_view bytes) const override;
    std::optional<std::vector<listed_entry>> parse_file(const std::wstring& path) const override;
};

// Both write paths relative to `folder` where they can, and leave the old file when they fail. An M3U list that the
// code page cannot hold is written in UTF-8, as M3U8 is.
bool write_m3u(const std::wstring& path, std::span<list_info* const> entries, std::wstring_view folder);
bool write_m3u8(const std::wstring& path, std::span<list_info* const> entries, std::wstring_view folder);
