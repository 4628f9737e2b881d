// The values and times of cue sheet lines, written as the sheet reader takes them back.
#pragma once

#include "contracts/list_info.h"

#include <string>
#include <string_view>

constexpr int cue_frames_per_second = 75;

// The format has no escapes, so whatever would end the value or the line gives way to something harmless.
std::wstring cue_value(std::wstring value);
// The same between double quotes.
std::wstring cue_quoted(std::wstring_view value);

// The type that follows a FILE name, by the file's extension: "MP3", "AIFF", else "WAVE", which readers take for any
// file that a decoder reads.
std::wstring cue_file_type(std::wstring_view file_name);

// Whether the code page holds every text of the track that a sheet writes: its title, artist, album, date and genre.
// Where one does not, the sheet is written in UTF-8 with the mark, since the code page would turn it into "?".
bool fits_code_page(const list_info& track);

// "mm:ss:ff" with as many digits of minutes as it takes. A part of a frame is dropped, less the rounding that adding
// up lengths leaves behind, so that a time read from a sheet is written back as it stood.
std::string cue_time(double seconds);
// "mm:ss:ff"; a time with fewer fields is scaled as far as they go.
double cue_seconds(std::string_view time);
