#include "tests/kit/fixtures.h"
#include "tests/kit/libraries.h"
#include "tests/kit/wait.h"
#include "track/track_preview_player.h"

#include <condition_variable>
#include <future>
#include <mutex>

#include <gmock/gmock.h>

namespace {

// Takes nothing until it is let go, as a device would whose queue stays full: the preview plays on meanwhile.
class held_sink final : public decode_sink {
public:
    int write(const audio_format&, const void*, int bytes) override {
        std::unique_lock lock(lock_);
        changed_.wait(lock, [&] { return let_go_; });
        return bytes;
    }
    void let_go() {
        const std::lock_guard lock(lock_);
        let_go_ = true;
        changed_.notify_all();
    }

private:
    std::mutex lock_;
    std::condition_variable changed_;
    bool let_go_ = false;
};

// The window's thread waits in `start` only until the track is open. A start that missed the decoding thread's word
// waited on until the track had played to its end, with the window and its buttons held as long. That was rare and
// needed a busy machine, hence the many starts.
TEST(track_preview_player, returns_from_its_start_once_the_track_is_open_every_time) {
    kit::loaded_libraries libraries(kit::stage::initialised);
    const list_info track{.path = kit::fixtures::named(L"미리듣기.mp3", kit::fixtures::mp3(kit::noise(1)))};
    for (int round = 0; round < 500; ++round) {
        held_sink sink;
        track_preview_player player;
        auto started = std::async(std::launch::async, [&] { return player.start(track, sink, nullptr); });
        const bool returned =
            started.wait_for(std::chrono::milliseconds(kit::patience_ms)) == std::future_status::ready;
        const bool playing = player.is_running();
        sink.let_go();
        ASSERT_TRUE(returned) << "round " << round;
        EXPECT_TRUE(started.get()) << "round " << round;
        EXPECT_TRUE(playing) << "round " << round;
        player.stop();
    }
}

} // namespace
