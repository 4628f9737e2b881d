// Stopping a broadcast from the cast window while the server keeps the listener monitor waiting.
#include "common/core/core.h"
#include "contracts/session_manager.h"
#include "session/detached_thread.h"
#include "session/session_control.h"
#include "session/session_engine.h"
#include "session/session_settings.h"
#include "tests/kit/audio.h"
#include "tests/kit/desktop.h"
#include "tests/kit/files.h"
#include "tests/kit/libraries.h"
#include "tests/kit/wait.h"
#include "tests/session/shoutcast_peer.h"

#include <gmock/gmock.h>

namespace {

TEST(broadcast_stop, the_window_stops_at_once_while_the_server_never_answers_and_the_threads_still_end) {
    kit::loaded_libraries libraries{kit::stage::initialised};
    // The status page accepts, reads the request and never answers, nor closes the connection until the test ends.
    std::atomic<int> asked = 0;
    std::atomic<bool> released = false;
    shoutcast_peer peer([&](kit::connection& connection) {
        connection.read_request();
        ++asked;
        while (!released)
            Sleep(10);
    });
    ASSERT_TRUE(peer.bound);
    settings.cast_server_type = 2;
    settings.cast_address = L"127.0.0.1";
    settings.cast_port = peer.status_page.port();
    settings.cast_password = L"shout-secret";
    settings.cast_mount = L"live";

    const HWND window = first_component<session_manager>()->open_cast_window();
    ASSERT_TRUE(window);
    kit::activate(window);
    kit::click(kit::point_in(window, 95, 22));
    ASSERT_TRUE(kit::wait_until([] { return sessions().is_started(); })) << take_messages();
    ASSERT_TRUE(kit::wait_until([&] { return asked > 0 && peer.streamed > 0; }));
    ASSERT_GT(detached_threads_running(), 0);

    bool always_answered = true;
    kit::meanwhile([&] {
        kit::click(kit::point_in(window, 121, 22));
        EXPECT_TRUE(kit::wait_until([&] {
            DWORD_PTR result = 0;
            if (!SendMessageTimeoutW(window, WM_NULL, 0, 0, SMTO_ABORTIFHUNG, 1000, &result))
                always_answered = false;
            return !sessions().is_started();
        }));
    });
    EXPECT_TRUE(always_answered) << "the window was held up by the stop";
    EXPECT_TRUE(kit::wait_until([] { return detached_threads_running() == 0; }));
    PostMessageW(window, WM_CLOSE, 0, 0);
    EXPECT_TRUE(kit::wait_until([&] { return !IsWindow(window); }));
    released = true;
}

} // namespace
