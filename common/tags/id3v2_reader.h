// Reads the known fields from an ID3v2 tag of version 3 or later. Compressed and encrypted frames are passed over.
#pragma once

#include "common/tags/id3v2_fields.h"
#include "common/tags/id3v2_tag.h"

// Each field comes from the first frame that holds it.
id3v2_fields read_id3v2_fields(const id3v2_tag& tag);

// Whether the frame is of the kind in which a tag of that version keeps the field.
bool frame_holds_field(const id3v2_frame& frame, int version, const known_field& field);

// Nothing when the stream has no such tag. Moves the stream.
std::optional<id3v2_fields> read_id3v2_tag(stream& source);
