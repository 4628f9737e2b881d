/*
 * Plays a live broadcast from a local Icecast server in three formats, and checks both the decoded
 * sound and the title sent with it. The sound comes back through the track reader, while the title
 * arrives at a listener that is registered beside the test and leaves its answer in a flag.
 */
#include "common/core/config_section.h"
#include "contracts/module.h"
#include "contracts/stream_listener.h"
#include "tests/kit/fixtures.h"
#include "tests/kit/icecast.h"
#include "tests/kit/libraries.h"
#include "tests/plugins/input/formats/track_reader.h"

#include <gtest/gtest.h>

namespace {

struct title_listener : static_component<stream_listener> {
    bool is_main_player() override { return true; }
    // Looks for the title as a part of the text, so words around it do no harm.
    void on_stream_title(stream_title_kind, const wchar_t* text, std::int64_t) override {
        if (std::wstring_view(text).find(L"Don't Stop") != std::wstring_view::npos)
            heard = true;
    }
    // Atomic, so that a callback on another thread may set it while the test reads it.
    std::atomic<bool> heard = false;
} listener;
pointer_component_registrar listener_record(&listener);

class icecast_station : public testing::TestWithParam<std::string> {};

TEST_P(icecast_station, plays_and_sends_its_title) {
    kit::loaded_libraries libraries(kit::stage::initialised);
    config_section(L"vumo_stream_http.dll").write_int(L"prebuffer", 16);
    const std::string format = GetParam();
    // Noise in the other channel keeps the bitrate up, and so the buffering short.
    kit::sound tone = kit::noise(10);
    const kit::sound left = kit::tone(440, 10);
    // Samples are interleaved: even indexes take the tone, odd ones keep the noise.
    for (std::size_t index = 0; index < tone.samples.size(); index += 2)
        tone.samples[index] = left.samples[index];
    kit::icecast server;
    if (format == "ogg") {
        server.broadcast(kit::fixtures::encoded(L"ogg", tone, {"-b:a", "320k", "-metadata", "title=Don't Stop"}),
                         "/live", format);
    } else {
        server.broadcast(kit::fixtures::encoded(format == "mp3" ? L"mp3" : L"aac", tone, {"-b:a", "256k"}), "/live",
                         format);
        server.set_title("/live", "Don't Stop");
    }

    // The first of three seconds is dropped, which leaves the exact 2 that are expected below.
    const kit::sound heard = track_reader(server.url("/live")).read(3).between(1, 3);

    EXPECT_EQ(heard.seconds(), 2);
    EXPECT_NEAR(kit::amplitude_at(heard, 440), 0.5, 0.03);
    EXPECT_TRUE(listener.heard);
}

INSTANTIATE_TEST_SUITE_P(, icecast_station, testing::Values("mp3", "adts", "ogg"),
                         [](auto& format) { return format.param; });

} // namespace
