// Changes the known fields in a file's ID3v2 tag and in the ID3v1 and APE tags that accompany it.
//
// The file is replaced as a whole or not at all, and a tag that is not fully understood is never rewritten. The stream
// may be closed beforehand, and is closed afterwards.
#pragma once

#include "common/tags/id3v2_fields.h"
#include "contracts/stream.h"

// Only the frames of fields that differ from the file's are replaced; every other frame keeps its bytes.
bool write_id3v2_tag(stream& file, const id3v2_fields& fields);

// Takes out every frame that holds a known field, and the ID3v1 tag.
bool remove_id3v2_fields(stream& file);
