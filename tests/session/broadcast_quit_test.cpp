// Quitting the real program while its broadcast still logs in to a server that keeps it waiting.
#include "common/core/config_section.h"
#include "tests/kit/desktop.h"
#include "tests/kit/process.h"
#include "tests/kit/screenshot.h"
#include "tests/kit/server.h"
#include "tests/kit/wait.h"

#include <gmock/gmock.h>

#include <atomic>
#include <cstdio>
#include <optional>

namespace {

// Each letter of the answer comes before the client's own time-out, and the answer never ends: only giving the login up
// ends it.
class broadcast_quit : public testing::Test {
protected:
    void SetUp() override {
        section.write_int(L"cast_server_type", 1);
        section.write(L"cast_address", L"127.0.0.1");
        section.write_int(L"cast_port", icecast.port());
        section.write(L"cast_mount", L"/live");
        section.write(L"cast_name", L"느린 서버");
    }

    // The player logging in, with its cast window open.
    HWND start_logging_in() {
        program.emplace(kit::start_player());
        if (!kit::wait_until([&] { return asked.load(); }))
            throw std::runtime_error("no login");
        return kit::wait_for_window(L"방송하기");
    }

    void quit_and_check_settings() {
        const HWND main = kit::wait_for_window(L"VuMoMainWindow");
        const DWORD closing = GetTickCount();
        PostMessageW(main, WM_CLOSE, 0, 0);
        EXPECT_EQ(WaitForSingleObject(program->handle(), 2000), WAIT_OBJECT_0) << "the exit waits for the login";
        std::printf("measured: the player ended %lu ms after its close\n", GetTickCount() - closing);
        EXPECT_EQ(program->wait(), 0u);
        EXPECT_EQ(section.read(L"cast_address"), L"127.0.0.1");
        EXPECT_EQ(section.read_int(L"cast_port"), icecast.port());
        EXPECT_EQ(section.read(L"cast_mount"), L"/live");
        EXPECT_EQ(section.read(L"cast_name"), L"느린 서버");
        EXPECT_EQ(section.read_int(L"cast_server_type"), 1);
    }

    std::atomic<bool> asked = false;
    kit::server icecast{[&](kit::connection& client) {
        client.read_request();
        asked = true;
        while (client.send("x"))
            Sleep(100);
    }};
    const config_section section{L"vumo_manager_session.dll"};
    std::optional<kit::process> program;
};

TEST_F(broadcast_quit, the_player_ends_at_once_while_the_server_answers_the_login_a_letter_at_a_time) {
    kit::screenshot(L"broadcast_quit_cast_window", start_logging_in());
    quit_and_check_settings();
}

TEST_F(broadcast_quit, the_cast_window_closed_while_it_logs_in_goes_with_the_login) {
    const HWND window = start_logging_in();
    PostMessageW(window, WM_CLOSE, 0, 0);
    EXPECT_TRUE(kit::wait_until([&] { return !IsWindow(window); }));
    quit_and_check_settings();
}

} // namespace
