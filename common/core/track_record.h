// Taking the fields out of a tag: into a track record, or into the tag of another file.
#pragma once

#include "common/export.h"

#include <string>

class list_info;
class tag;

// Sets the audio properties, the ReplayGain values, the track number and the five texts; the path stays as it is.
VUMO_API void fill_track_record(list_info& track, tag& source);

// Gives a file that a writer has just finished the standard fields of its source.
VUMO_API bool copy_standard_fields(tag& source, const std::wstring& target_path);
