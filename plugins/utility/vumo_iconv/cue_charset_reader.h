// Lists the audio tracks of a cue sheet and fills the texts and ReplayGain values of one of them into a track record,
// decoding texts that are not UTF-8 from a charset that the caller chose. Any thread, one stream at a time.
#pragma once

#include "common/core/iconv_charset.h"
#include "contracts/list_info.h"
#include "contracts/stream.h"

#include <string>
#include <vector>

struct cue_track_entry {
    std::string file; // as the sheet spells it
    int track = 0;
    double start = 0;  // seconds; negative without an INDEX 01
    double pregap = 0; // seconds from INDEX 00 to INDEX 01
};

// Appends the sheet's audio tracks to `tracks` and returns how many the list then holds; 0 when the stream cannot be
// read. With a record, the track whose number its `track` holds is filled in. The stream stays where it was.
int read_cue_sheet_with_charset(stream& source, std::vector<cue_track_entry>& tracks, list_info* record, bool* is_utf8,
                                iconv_charset* converter);
