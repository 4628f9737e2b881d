// Filling a track record from its tag, for add_file and for the expanders of containers.
#pragma once

#include "common/export.h"

class list_info;
class tag;

// Sets the audio properties, the ReplayGain values, the track number and the five texts; the path stays as it is.
VUMO_API void fill_track_record(list_info& track, tag& source);
