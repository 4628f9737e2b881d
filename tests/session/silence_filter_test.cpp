// What the record silence filter keeps of a recording, judged by where the tones lie.
#include "session/silence_filter.h"
#include "tests/kit/audio.h"

#include <gmock/gmock.h>

#include <string>

namespace {

constexpr audio_format format{2, 44100, 16};

// Everything that the filter lets through for the sound, fed in mix blocks of 2048 bytes, with the last `held` bytes
// handed to `finish` as the mixing thread does with its unwritten buffer.
kit::sound filtered(const kit::sound& source, std::size_t held = 0, double threshold = -40) {
    silence_filter filter;
    EXPECT_TRUE(filter.configure(&format, threshold));
    const std::string pcm = kit::to_pcm(source);
    const std::size_t streamed = pcm.size() - std::min(held, pcm.size());
    std::string kept;
    int bytes = 0;
    for (std::size_t offset = 0; offset < streamed; offset += 2048) {
        const int piece = static_cast<int>(std::min<std::size_t>(2048, streamed - offset));
        const auto* out = static_cast<const char*>(filter.process(pcm.data() + offset, piece, &bytes));
        kept.append(out ? out : "", bytes);
    }
    const auto* out = static_cast<const char*>(filter.finish(pcm.data() + streamed, static_cast<int>(held), &bytes));
    kept.append(out ? out : "", bytes);
    return kit::from_pcm(kept);
}

TEST(silence_filter, a_silent_recording_gives_no_audio) {
    EXPECT_EQ(filtered(kit::silence(3)).frames(), 0u);
    EXPECT_EQ(filtered(kit::silence(3), 100'000).frames(), 0u);
}

TEST(silence_filter, leading_silence_goes_up_to_a_block_before_the_sound) {
    const auto music = kit::tone(440, 2);
    const auto result = filtered(kit::silence(1.05) + music);
    ASSERT_GT(result.frames(), music.frames());
    EXPECT_LT(result.frames() - music.frames(), 2 * 4352u);
    EXPECT_TRUE(kit::find(result, music.slice(0, 44100)));
}

TEST(silence_filter, the_end_loses_its_silence_but_never_the_music_between) {
    // The held part, as the mixing thread keeps it for a final fade, holds a pause between two tones.
    const auto first = kit::tone(440, 1), pause = kit::silence(1), second = kit::tone(660, 0.5);
    const auto source = first + pause + second + kit::silence(1.5);
    const auto result = filtered(source, kit::to_pcm(pause + second + kit::silence(1.5)).size());

    const auto expected_frames = (first + pause + second).frames();
    EXPECT_GE(result.frames(), expected_frames);
    EXPECT_LT(result.frames(), expected_frames + 2 * 4352);
    EXPECT_TRUE(kit::find(result, second.slice(0, 20000)));
}

TEST(silence_filter, refuses_thresholds_below_minus_100_db) {
    silence_filter filter;
    EXPECT_TRUE(filter.configure(&format, -100));
    EXPECT_FALSE(filter.configure(&format, -100.5));
}

TEST(silence_filter, quiet_sound_is_judged_against_the_threshold) {
    // A tone that loud reads about -21 dB as ReplayGain measures it: between the two thresholds lies the boundary.
    const auto quiet = kit::tone(1000, 1, 0.05);
    EXPECT_GT(filtered(quiet, 0, -60).frames(), 0u);
    EXPECT_EQ(filtered(quiet, 0, 0).frames(), 0u);
}

} // namespace
