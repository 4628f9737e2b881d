/*
 * Checks how cue sheet text is written, and reads some of it back through the parser. Times must
 * survive being parsed, summed and written again, and a quoted value must not be able to add lines
 * to the sheet.
 */
#include "common/core/text.h"
#include "shared/cue_sheet/cue_sheet.h"
#include "shared/cue_sheet/cue_text.h"

#include <gtest/gtest.h>

namespace {

// There are 75 frames to a second and parts are dropped: 61.5 leaves 37.5 frames, written as 37.
// Negative times become zero, and 0.0133, which is 0.9975 of a frame, must not round up.
TEST(cue_text, writes_times_in_minutes_seconds_and_whole_frames) {
    const std::pair<double, const char*> times[] = {
        {0, "00:00:00"},     {61.5, "01:01:37"}, {0.0133, "00:00:00"},   {6000, "100:00:00"},
        {59.99, "00:59:74"}, {-1, "00:00:00"},   {1.0 / 75, "00:00:01"},
    };
    for (auto [seconds, text] : times)
        EXPECT_EQ(cue_time(seconds), text) << seconds;
}

TEST(cue_text, gives_back_the_frame_of_a_time_that_was_read_and_added_up) {
    // Lengths taken as differences of read times, and summed again, fall a hair short of the frame.
    const char* starts[] = {"00:00:00", "03:12:41", "07:01:07", "11:59:74", "64:00:01"};
    double sum = 0, previous = 0;
    for (const char* start : starts) {
        double seconds = cue_seconds(start);
        sum += seconds - previous;
        previous = seconds;
        EXPECT_EQ(cue_time(sum), start);
    }
}

TEST(cue_text, keeps_a_value_from_ending_its_quotes_or_its_line) {
    EXPECT_EQ(cue_quoted(L"a \"b\"\r\nINDEX 01 00:00:00"), L"\"a 'b'  INDEX 01 00:00:00\"");
    auto sheet = cue_sheet::parse("FILE a.wav WAVE\n  TRACK 01 AUDIO\n    TITLE " +
                                  to_utf8(cue_quoted(L"x\"\nTRACK 02")) + "\n    INDEX 01 00:00:00\n");
    ASSERT_EQ(sheet.tracks.size(), 1u);
    EXPECT_EQ(sheet.tracks[0].fields.title, L"x' TRACK 02");
}

} // namespace
