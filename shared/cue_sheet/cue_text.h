// The values and times of cue sheet lines, written as the sheet reader takes them back.
#pragma once

#include <string>
#include <string_view>

constexpr int cue_frames_per_second = 75;

// The format has no escapes, so whatever would end the value or the line gives way to something harmless.
std::wstring cue_value(std::wstring value);
// The same between double quotes.
std::wstring cue_quoted(std::wstring_view value);

// "mm:ss:ff" with as many digits of minutes as it takes. A part of a frame is dropped, less the rounding that adding
// up lengths leaves behind, so that a time read from a sheet is written back as it stood.
std::string cue_time(double seconds);
// "mm:ss:ff"; a time with fewer fields is scaled as far as they go.
double cue_seconds(std::string_view time);
