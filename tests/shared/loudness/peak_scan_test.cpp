/*
 * Checks that peak_scan returns the largest magnitude in a block, or the start value where that is
 * larger or the block is empty, even with a null pointer.
 */
#include "shared/loudness/peak_scan.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

TEST(peak_scan, is_the_largest_magnitude_or_the_start) {
    const double pair[] = {-0.75, 0.5};
    EXPECT_EQ(peak_scan(pair, 2, 0.6), 0.75);
    EXPECT_EQ(peak_scan(pair, 2, 0.9), 0.9);
    EXPECT_EQ(peak_scan(pair, 0, 0.6), 0.6);
    EXPECT_EQ(peak_scan(nullptr, 0, 0.25), 0.25);
}

TEST(peak_scan, finds_the_peak_in_any_place_of_a_long_block) {
    for (unsigned count : {1u, 3u, 4u, 5u, 1001u})
        for (unsigned place = 0; place < count; place += count / 3 + 1) {
            // The background stays below 0.5 in magnitude, so the planted value is the one peak.
            // For 1001 values it is planted at 0, 334 and 668.
            std::vector<double> values(count);
            for (unsigned index = 0; index < count; ++index)
                values[index] = (index % 2 ? -0.5 : 0.5) * index / count;
            values[place] = -0.875;
            EXPECT_EQ(peak_scan(values.data(), count, 0), 0.875) << count << " values, peak at " << place;
        }
}

} // namespace
