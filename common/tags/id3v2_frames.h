// Makes ID3v2 frames with id3lib.
//
// id3lib never sees a file: it would drop a tag of version 4 whole, and it does not notice when a write fails.
#pragma once

#include "common/tags/id3v2_fields.h"
#include "common/tags/id3v2_tag.h"

// In the system's code page where that can hold the text, and otherwise in UTF-16.
id3v2_frame make_id3v2_frame(const known_field& field, const std::wstring& text, int version);

// Makes a frame of version 2 one of version 3. False when it has no counterpart there.
bool upgrade_id3v2_frame(id3v2_frame& frame);
