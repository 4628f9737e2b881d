/*
 * Converts between the text of a setting and its values, the preamplifier first.
 */
#include "shared/equalizer/band_values.h"

#include "common/core/text.h"

#include <algorithm>

band_values parse_band_values(std::wstring_view text, size_t count, band_reach reach) {
    const std::vector<std::wstring_view> pieces = split(text, L',');
    band_values values(count);
    for (size_t i = 0; i < std::min(count, pieces.size()); ++i) {
        const int most = i == 0 ? reach.preamp : reach.band;
        // With a reach of 12, a 13 becomes 0 and not 12, and so does a piece that is no number.
        if (const int value = parse_int(pieces[i]).value_or(0); value >= -most && value <= most)
            values[i] = value;
    }
    return values;
}

std::wstring format_band_values(std::span<const double> values) {
    std::vector<std::wstring> pieces;
    // The conversion to int cuts toward zero: -2.7 is written as -2.
    for (double value : values)
        pieces.push_back(std::to_wstring(int(value)));
    return join(pieces, L",");
}
