/*
 * Checks the delay lines by feeding them a ramp of sample numbers, so that the value of an output
 * sample tells which input sample it was. The stream keeps its lines and its running count from
 * one run to the next. The tests change the delays between runs and compare exact values.
 */
#include "common/audio/overlapped_blocks.h"
#include "plugins/dsp/multichannel/delay_lines.h"

#include <gtest/gtest.h>

namespace {

// Feeds both channels of a stereo stream the numbers 1, 2, 3…, and collects what the left one gives.
struct counting_stream {
    std::vector<float> run(int blocks) {
        std::vector<float> left;
        for (int n = 0; n < blocks; ++n) {
            float block[speaker_count][channel_mixer::block_samples]{};
            for (int i = 0; i < overlapped_blocks::step_frames; ++i)
                block[0][i] = block[1][i] = float(++count);
            lines.process(block[0], channel_layout());
            left.insert(left.end(), block[0], block[0] + overlapped_blocks::step_frames);
        }
        return left;
    }

    delay_lines lines;
    int count = 0;
};

TEST(delay_lines, only_the_difference_to_the_smallest_delay_counts) {
    // The delays, then how late the left channel must be. With -100 as the smallest delay, the
    // left channel's 0 counts as 0 - (-100) = 100; a delay of 50000 is cut to 47744.
    const std::pair<std::array<int, speaker_count>, int> cases[] = {{{7, 7, 7, 7, 7, 7}, 0},
                                                                    {{0, 0, 0, 0, 0, -100}, 100},
                                                                    {{1000, 0, 0, 0, 0, 0}, 1000},
                                                                    {{0, 0, 1000, 0, 0, 0}, 0},
                                                                    {{50000, 0, 0, 0, 0, 0}, 47744}};
    for (const auto& [delays, late] : cases) {
        counting_stream stream;
        stream.lines.set_delays(delays);
        stream.lines.set_enabled(true);
        const std::vector<float> left = stream.run(500);
        // Index i carries input number i + 1: 100 samples late, index 99 still gives 0 and index
        // 100 gives 1.
        for (int i = 0; i < std::ssize(left); ++i)
            ASSERT_EQ(left[i], std::max(0, i + 1 - late)) << late;
    }
}

TEST(delay_lines, changes_never_bring_back_old_samples) {
    counting_stream stream;
    stream.lines.set_enabled(true);
    stream.lines.set_delays({200});
    stream.run(400);

    stream.lines.set_delays({2});
    stream.lines.set_delays({4});
    const float last = float(stream.count);
    const std::vector<float> left = stream.run(1);
    // Of the 200 samples waiting, the cut to 2 leaves the two oldest; the growth to 4 adds two
    // zeros before the new input.
    EXPECT_EQ(std::vector(left.begin(), left.begin() + 5),
              (std::vector<float>{last - 199, last - 198, 0, 0, last + 1}));

    stream.lines.set_enabled(false);
    // A step holds 256 frames, so the next input is last + 257, and it passes without delay.
    EXPECT_EQ(stream.run(1)[0], last + 257);
    stream.lines.set_enabled(true);
    // With a delay of 4 the first four samples are silence again, not what the lines held before
    // the switch.
    EXPECT_EQ(stream.run(1)[3], 0);
}

} // namespace
