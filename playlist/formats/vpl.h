// The player's own playlist format: XML with all that is known of each track, so that a list comes back without an
// audio file being opened. Read and written as a stream, whatever the size of the list.
#pragma once

#include "common/core/track_finder.h"
#include "common/core/xml_reader.h"
#include "contracts/file_expander.h"

#include <span>

// Hands over the records in order, with relative paths resolved; of a broken file, those that precede the damage.
xml_read_result read_vpl(const std::wstring& path, const track_receiver& receive);

// Writes paths relative to `folder`, if one is given, where it can. Leaves the old file when it fails.
bool write_vpl(const std::wstring& path, std::span<list_info* const> entries, std::wstring_view folder);

class vpl_expander : public static_component<file_expander> {
public:
    bool expand(const wchar_t* path, std::vector<list_info>& tracks) override;
};
