// Makes ID3v2 frames with id3lib.
//
// id3lib never sees a file: it would drop a tag of version 4 whole, and it does not notice when a write fails.
#pragma once

#include "common/tags/id3v2_fields.h"
#include "common/tags/id3v2_tag.h"

// ASCII as Latin-1; other text in UTF-16 with a byte-order mark in version 3, and in UTF-8 from version 4 on.
id3v2_frame make_id3v2_frame(const known_field& field, const std::wstring& text, int version);

// Makes a frame of version 2 one of version 3. False when it has no counterpart there.
bool upgrade_id3v2_frame(id3v2_frame& frame);
