// Changes fields of one track in a cue sheet, and keeps every other line byte for byte.
//
// The album's title and ReplayGain values belong to the whole sheet. All else is written under the track, so that the
// tracks which take their artist, genre or date from the album keep them.
#pragma once

#include "shared/cue_sheet/cue_sheet.h"

#include <map>

// In the order in which their lines are written.
enum class cue_field { album, album_gain, album_peak, title, artist, genre, date, track_gain, track_peak };
using cue_fields = std::map<cue_field, std::wstring>;

// The bytes of the new sheet; an empty value removes its field. A sheet whose code page cannot hold a value turns into
// UTF-8. Nothing when that would damage it.
std::optional<std::string> rewrite_cue_sheet(const cue_sheet& sheet, const cue_track& track, const cue_fields& changes);
