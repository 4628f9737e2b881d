// PLS: an INI section with numbered keys, in the system's code page, or in UTF-8 when that cannot hold a name. The
// system's profile functions are not used, since they go through the whole file for every key.
#pragma once

#include "playlist/formats/text_playlist_reader.h"

#include <span>

class pls_reader : public text_playlist_reader {
    bool accepts(std::wstring_view path) const override;
    std::optional<std::vector<listed_entry>> parse(std::string_view bytes) const override;
};

// Writes paths relative to `folder` where it can, and leaves the old file when it fails.
bool write_pls(const std::wstring& path, std::span<list_info* const> entries, std::wstring_view folder);
