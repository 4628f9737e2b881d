#include "tests/kit/icecast.h"
#include "tests/kit/judges.h"
#include "tests/kit/server.h"
#include "tests/kit/wait.h"

#include <gtest/gtest.h>

TEST(kit_server, follows_its_script) {
    auto bytes = kit::to_pcm(kit::noise(1));
    kit::server server([&](kit::connection& client) {
        if (client.read_request().starts_with("GET /moved "))
            client.send(kit::http_response(bytes));
        else
            client.send(kit::http_response("", {"Location: /moved"}, "302 Found"));
    });

    EXPECT_EQ(kit::ffmpeg::decode(server.url(), {"-f", "s16le", "-ac", 2}), kit::noise(1));
    EXPECT_EQ(server.connection_count(), 2);
}

TEST(kit_server, ends_scripts_that_stall_or_send_for_ever) {
    std::optional<kit::server> server(std::in_place, [](kit::connection& client) {
        if (client.read(1) == "s")
            client.read_to_end();
        while (client.send(std::string(65536, 'x'))) {
        }
    });
    auto stalled = kit::connection::to_port(server->port()), flooded = kit::connection::to_port(server->port());
    stalled.send("s");
    flooded.send("f");
    ASSERT_EQ(flooded.read(3), "xxx");
    kit::pump_for(100);

    server.reset();

    EXPECT_EQ(stalled.read_to_end(), "");
}

TEST(kit_server, icecast_streams_a_file_with_its_title) {
    kit::icecast icecast;
    icecast.broadcast(kit::fixtures::mp3(), "/live", "mp3");

    icecast.set_title("/live", "song");

    auto listener = kit::connection::to_port(icecast.port());
    listener.send("GET /live HTTP/1.0\r\nIcy-MetaData: 1\r\n\r\n");
    EXPECT_TRUE(listener.read_until("StreamTitle='song';").ends_with("'song';"));
    auto heard = kit::ffmpeg::decode(icecast.url("/live"), {"-probesize", 4096, "-t", 0.5});
    EXPECT_NEAR(kit::dominant_frequency(heard), 440, 5);
}
