/*
 * Turns times into whole seconds and clock text, and stream offsets into times.
 */
#include "ui/main_window/track_time.h"

#include "common/core/text.h"

#include <algorithm>
#include <cmath>

int whole_seconds(double seconds) {
    constexpr double longest = 1e9;
    return seconds > 0 ? static_cast<int>(std::min(seconds, longest)) : 0;
}

std::wstring clock_text(int position, int length, bool remaining) {
    // At position 30 of 200 the remaining time is 170, shown as 00:02:50.
    const int shown = std::max(remaining && length > 0 ? length - position : position, 0);
    return format_wide(L"%02d:%02d:%02d", shown / 3600 % 100, shown / 60 % 60, shown % 60);
}

std::optional<double> time_of_stream_offset(std::int64_t offset, double bitrate) {
    if (!(bitrate >= 1))
        return std::nullopt;
    // Bytes over kbit/s, times 8 / 1000, are seconds: 320000 bytes at 128.5 give 2500, then 20.
    return std::floor(offset / std::floor(bitrate)) * 8 / 1000;
}
