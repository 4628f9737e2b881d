/*
 * Checks the parts behind the player's display without starting the player. Clock texts, stream
 * offsets, queued titles and spectrum levels are compared with worked values. The bars and the
 * moving title keep state between steps, so their tests first give them a bitmap, then values or a
 * text, then step them and read the pixels, the frames presented or the place reached.
 */
#include "common/core/text.h"
#include "common/core/utility.h"
#include "tests/kit/audio.h"
#include "ui/main_window/playback_reports.h"
#include "ui/main_window/spectrum_bars.h"
#include "ui/main_window/spectrum_levels.h"
#include "ui/main_window/title_renderer.h"
#include "ui/main_window/track_time.h"

#include <gmock/gmock.h>

#include <algorithm>
#include <cmath>

using testing::Each;
using testing::ElementsAre;

TEST(track_time, the_clock_shows_elapsed_or_remaining_time) {
    // 3725 s is 1 h 2 min 5 s, which leaves 275 s of 4000. Past the end the remainder stays at
    // zero, and a length of 0 leaves nothing to count down from, so the elapsed time shows
    // instead. Hours wrap at a hundred: 101 h reads 01.
    EXPECT_EQ(clock_text(3725, 4000, false), L"01:02:05");
    EXPECT_EQ(clock_text(3725, 4000, true), L"00:04:35");
    EXPECT_EQ(clock_text(4001, 4000, true), L"00:00:00");
    EXPECT_EQ(clock_text(61, 0, true), L"00:01:01");
    EXPECT_EQ(clock_text(101 * 3600, 0, false), L"01:00:00");
    EXPECT_EQ(whole_seconds(NAN), 0);
    EXPECT_GT(whole_seconds(1e300), 0);
}

TEST(track_time, a_stream_offset_needs_a_bitrate_of_at_least_one) {
    // The bitrate is cut to whole kbit/s: 1,280,000 bits at 128 kbit/s last exactly 10 s, where
    // 128.9 would give about 9.93. Cutting 0.5 would leave zero to divide by, hence no time.
    EXPECT_EQ(time_of_stream_offset(160'000, 128.9), 10.0);
    EXPECT_EQ(time_of_stream_offset(160'000, 0.5), std::nullopt);
}

// As a station sends them that puts a title after every byte, then the names and titles of a new connection.
TEST(stream_titles, those_a_kilobyte_of_audio_apart_queue_and_closer_ones_give_way_to_the_newest) {
    std::vector<stream_title> titles;
    // An entry keeps the offset that opened it and takes the newest text until a title lies 1024
    // bytes further on. Titles 1 to 1024 share the entry at 1, 1025 opens the second and 2049 the
    // third, which ends up with 3000.
    for (std::int64_t offset = 1; offset <= 3000; ++offset)
        queue_title(titles, {stream_title_kind::song, std::to_wstring(offset), offset});
    for (auto [kind, text, offset] : {std::tuple{stream_title_kind::station, L"Radio", 0},
                                      {stream_title_kind::station, L"FM", 0},
                                      {stream_title_kind::song, L"now", 0},
                                      {stream_title_kind::song, L"at once", 0},
                                      {stream_title_kind::song, L"later", 5},
                                      {stream_title_kind::song, L"earlier", 2}})
        queue_title(titles, {kind, text, offset});

    std::vector<std::wstring> queued;
    for (const stream_title& title : titles)
        queued.push_back(format_wide(L"%d %s @%lld", int(title.kind), title.text, title.offset));
    EXPECT_THAT(queued, ElementsAre(L"0 1024 @1", L"0 2048 @1025", L"0 3000 @2049", L"1 Radio @0", L"1 FM @0",
                                    L"0 at once @0", L"0 later @5", L"0 earlier @2"));
}

TEST(spectrum_levels, follow_the_loudness_of_each_slice_in_every_sample_size) {
    kit::sound steps;
    // 0, -6.02 and -18.06 dB on a scale that begins at -35 dB, and one below it.
    for (double amplitude : {-1.0, 0.5, -0.125, 0.015625})
        steps.samples.insert(steps.samples.end(), 200, amplitude);
    for (int bits : {16, 24, 32}) {
        const std::string pcm = kit::to_pcm(steps, bits);
        const auto block = std::as_bytes(std::span(pcm));
        // Half amplitude gives (35 - 6.02) / 35, or 82.8 %, cut to 82; an eighth gives 48.4, cut
        // to 48. The sign of a sample makes no difference.
        EXPECT_THAT(spectrum_levels(audio_format(2, 44100, bits), block, 4), ElementsAre(100, 82, 48, 0));
        EXPECT_THAT(spectrum_levels(audio_format(8, 44100, bits), block, 4), Each(0));
        EXPECT_THAT(spectrum_levels(audio_format(0, 44100, bits), block, 4), Each(0));
        EXPECT_THAT(spectrum_levels(audio_format(2, 44100, bits), block.first(9), 4), Each(0));
    }
}

TEST(spectrum_bars, a_bar_sinks_under_its_peak_and_then_all_comes_to_rest) {
    constexpr COLORREF cell = 0x00FF00, peak = 0x0000FF;
    dib frame;
    spectrum_bars bars;
    bars.bind({2, 10, cell, peak}, dib(20, 40), [&](const dib& drawn) { frame = drawn.copy(); });
    // The first row from the top in that colour; the frame's height, 40, means that the column has
    // none.
    auto top_of = [&](COLORREF colour, int x) {
        int y = 0;
        while (y < frame.get_height() && frame.get_pixel(x, y) != colour)
            ++y;
        return y;
    };

    bars.set_values(std::vector{80, 0});
    for (int tick = 0; tick < 4; ++tick)
        bars.on_timer();
    // Level 80 of 100 fills 32 of the 40 rows, so its top is row 8. After four ticks the peak
    // still marks that row, while the bar has sunk 13 rows below it.
    EXPECT_EQ(top_of(cell, 5), 21);
    EXPECT_EQ(top_of(peak, 5), 8);
    EXPECT_EQ(top_of(cell, 15), 40);

    for (int tick = 0; tick < 30; ++tick)
        bars.on_timer();
    EXPECT_FALSE(bars.is_running());
    EXPECT_EQ(std::min(top_of(cell, 5), top_of(peak, 5)), 40);
}

TEST(spectrum_bars, a_frame_that_would_look_the_same_is_not_presented_again) {
    int presented = 0;
    spectrum_bars bars;
    bars.bind({2, 10, 0x00FF00, 0x0000FF}, dib(20, 40), [&](const dib&) { ++presented; });
    // A steady tone reports the same levels before every frame.
    for (int frame = 0; frame < 5; ++frame) {
        bars.set_values(std::vector{80, 30});
        bars.on_timer();
    }
    EXPECT_EQ(presented, 1);

    bars.set_values(std::vector{80, 50});
    bars.on_timer();
    EXPECT_EQ(presented, 2);
    // A skin of its own gets every bar drawn anew.
    bars.bind({2, 10, 0x00FF00, 0x0000FF}, dib(20, 40), [&](const dib&) { ++presented; });
    // These are the levels of the last frame, so only the new binding can bring about a third one.
    bars.set_values(std::vector{80, 50});
    bars.on_timer();
    EXPECT_EQ(presented, 3);
}

TEST(title_renderer, a_title_of_any_width_turns_round_at_both_ends) {
    const text_style style;
    const std::wstring title = L"제목 and title";
    const int strip = utility::get_text_length(title.c_str(), style.face.c_str(), style.points, false) + 2;
    // The area's width less the strip's. Below zero the title overhangs and travels between 0 and
    // that negative place; above zero it crosses the free room. At -2 the bare text just fits, yet
    // the strip is two pixels wider and still moves.
    for (int spare : {-20, -3, -2, -1, 0, 1, 20}) {
        dib area(strip + spare, 13);
        title_renderer renderer;
        renderer.set_target(&area);
        renderer.render(style, title);
        std::vector<int> places;
        for (int step = 0; step < 200; ++step) {
            renderer.step(1);
            places.push_back(renderer.left());
        }
        EXPECT_EQ(std::ranges::min(places), std::min(spare, 0));
        EXPECT_EQ(std::ranges::max(places), std::max(spare, 0));
        EXPECT_THAT(std::span(places).first(title_renderer::rest_steps), Each(0));
        EXPECT_THAT(std::span(places).last(100), testing::Contains(0));
    }
}
