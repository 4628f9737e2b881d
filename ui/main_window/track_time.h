// The arithmetic of the main window's clock and of stream titles.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

// Truncated, and limited to what a slider can hold; 0 for a negative time and for what is no number.
int whole_seconds(double seconds);

// "hh:mm:ss". The remaining time needs a length, and ends at 0; the hours wrap at 100.
std::wstring clock_text(int position, int length, bool remaining);

// When the byte at `offset` of a stream is heard, in seconds; unknown below 1 kbit/s.
std::optional<double> time_of_stream_offset(std::int64_t offset, double bitrate);
