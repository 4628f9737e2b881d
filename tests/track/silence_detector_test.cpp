/*
 * Feeds generated sound to a silence_detector as 16-bit PCM and checks the track ends, in seconds,
 * that it reports. track_ends_of converts the sound, writes it in blocks and asks for the ends
 * after the last write, so most tests differ only in their audio and settings. The last test
 * stands apart: it checks how merge_with_existing gives titles to pieces by their place in time.
 */
#include "tests/kit/audio.h"
#include "track/silence_detector.h"

#include <gmock/gmock.h>

namespace {

using kit::sound;

// As a decoder would write it: 16 bits, in blocks of 4096 frames.
std::vector<double> track_ends_of(const sound& audio, silence_settings settings = {}) {
    silence_detector detector(settings);
    const std::string pcm = kit::to_pcm(audio);
    const audio_format format(audio.channels, audio.rate, 16);
    // A frame of two channels at 16 bits takes 4 bytes. The last block is shorter, and empty audio
    // makes no write at all.
    for (std::size_t at = 0; at < pcm.size(); at += 4096 * 4)
        EXPECT_GE(detector.write(format, pcm.data() + at, int(std::min<std::size_t>(4096 * 4, pcm.size() - at))), 0);
    return detector.track_ends();
}

sound music(double seconds, unsigned seed) {
    return kit::noise(seconds, seed);
}

TEST(silence_detector, three_pieces_with_gaps_make_three_tracks_that_start_a_block_early) {
    const sound audio = kit::silence(0.5) + music(5, 1) + kit::silence(2) + music(5, 2) + kit::silence(2) + music(5, 3);
    for (bool peak : {false, true}) {
        SCOPED_TRACE(peak ? "peak" : "filtered");
        auto ends = track_ends_of(audio, {.peak_measure = peak});
        // The second piece starts at 0.5 + 5 + 2 = 7.5 s and the third at 7.5 + 5 + 2 = 14.5 s. An
        // end must fall in the quarter second before, so that a cut there loses none of the music.
        ASSERT_EQ(ends.size(), 3u);
        EXPECT_GT(ends[0], 7.5 - 0.25);
        EXPECT_LT(ends[0], 7.5);
        EXPECT_GT(ends[1], 14.5 - 0.25);
        EXPECT_LT(ends[1], 14.5);
        EXPECT_NEAR(ends[2], audio.seconds(), 0.001);
    }
}

TEST(silence_detector, a_short_dip_counts_unless_it_comes_too_soon) {
    const sound dip = kit::silence(0.25);
    EXPECT_EQ(track_ends_of(music(4, 1) + dip + music(4, 2)).size(), 2u);
    EXPECT_EQ(track_ends_of(music(2, 1) + dip + music(4, 2)).size(), 1u) << "closer than the minimum track";
    EXPECT_EQ(track_ends_of(music(2, 1) + dip + music(4, 2), {.min_track_ms = 1000}).size(), 2u);
}

TEST(silence_detector, finds_no_track_in_silence_or_in_too_little_sound) {
    EXPECT_THAT(track_ends_of(music(6, 1)), testing::ElementsAre(testing::DoubleNear(6, 0.001)));
    EXPECT_THAT(track_ends_of(kit::silence(6)), testing::IsEmpty());
    EXPECT_THAT(track_ends_of(music(0.4, 1)), testing::IsEmpty());
    EXPECT_THAT(track_ends_of(sound{}), testing::IsEmpty());
}

TEST(silence_detector, refuses_a_rate_that_the_loudness_measure_does_not_know) {
    const sound odd = kit::noise(3, 1, 4000);
    silence_detector filtered({});
    const std::string pcm = kit::to_pcm(odd);
    EXPECT_EQ(filtered.write(audio_format(2, 4000, 16), pcm.data(), int(pcm.size())), -1);
    EXPECT_THAT(filtered.track_ends(), testing::IsEmpty());
}

TEST(silence_detector, pieces_take_the_texts_of_the_tracks_they_lie_in) {
    const std::vector<list_info> existing = {{.length = 10, .title = L"A"}, {.length = 10, .title = L"B"}};
    // These pieces start at 0, 4, 10 and 15 s. The first two lie within A (0 to 10 s), the others
    // within B (10 to 20 s).
    const std::vector<list_info> found = {{.length = 4}, {.length = 6}, {.length = 5}, {.length = 5}};
    auto pieces = merge_with_existing(found, existing);
    ASSERT_EQ(pieces.size(), 4u);
    const std::pair<double, const wchar_t*> expected[] = {{4, L"A"}, {6, L"A"}, {5, L"B"}, {5, L"B"}};
    for (std::size_t index = 0; index < 4; ++index) {
        EXPECT_EQ(pieces[index].length, expected[index].first);
        EXPECT_EQ(pieces[index].title, expected[index].second);
    }
}

} // namespace
