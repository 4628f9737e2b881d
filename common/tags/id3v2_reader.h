// Reads the known fields from an ID3v2 tag of version 3 or later. Compressed and encrypted frames are passed over.
#pragma once

#include "common/export.h"
#include "common/tags/id3v2_fields.h"
#include "common/tags/id3v2_tag.h"

#include <string_view>

// Each field comes from the first frame that holds it.
id3v2_fields read_id3v2_fields(const id3v2_tag& tag);

// Whether the frame is of the kind in which a tag of that version keeps the field.
bool frame_holds_field(const id3v2_frame& frame, int version, const known_field& field);

// What a TCON text names: "13" and "(13)" name a genre of the list, "(13)Text" is the text, "(RX)" a remix and "(CR)" a
// cover; any other text stays.
VUMO_API std::wstring genre_text(const std::wstring& stored);

// Whether a COMM frame, from its encoding byte on, holds the comment that the user typed: the one without a
// description. Programs keep their own data in described ones ("iTunes_CDDB_TrackNumber").
VUMO_API bool is_plain_comment(std::string_view content);

// Nothing when the stream has no such tag. Moves the stream.
std::optional<id3v2_fields> read_id3v2_tag(stream& source);
