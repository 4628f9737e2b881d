/*
 * Runs two resamplers, the format converter, the effect manager and the rate converter over the
 * same block again and again, and counts heap allocations. The first run lets their buffers grow;
 * the second must find them large enough.
 */
#include "common/audio/find_resampler.h"
#include "common/audio/resample.h"
#include "contracts/dsp_manager.h"
#include "contracts/format_converter.h"
#include "tests/kit/allocations.h"
#include "tests/kit/libraries.h"

#include <gtest/gtest.h>

namespace {

TEST(steady_state, no_stage_allocates_once_its_buffers_have_grown) {
    kit::loaded_libraries libraries;
    auto up = find_resampler(L"FIR"), down = find_resampler(L"FIR");
    down->configure(32000, 0, 16384);
    auto converter = first_component<format_converter>();
    auto manager = first_component<dsp_manager>();
    resample acm;

    std::vector<int16_t> block(2 * 4096, 1000);
    auto play = [&] {
        const int size = int(block.size() * sizeof block[0]);
        audio_format in, out;
        int bytes = 0;
        for (int i = 0; i < 200; ++i) {
            up->process(block.data(), size, &bytes, &in, &out);
            down->process(block.data(), size, &bytes, &in, &out);
            converter->process(block.data(), size, &bytes);
            manager->process(block.data(), size, &bytes, &in, &out, true);
            acm.process(block.data(), size, bytes, in, audio_format(2, 48000));
        }
    };
    // The order matters: this run does the growing, and its count above 0 also shows that the
    // counter sees these stages, without which the 0 below would prove nothing.
    EXPECT_GT(kit::count_allocations(play), 0);
    EXPECT_EQ(kit::count_allocations(play), 0);
}

} // namespace
