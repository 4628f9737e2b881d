#include "tests/kit/desktop.h"
#include "tests/kit/fixtures.h"
#include "tests/kit/process.h"

#include <gtest/gtest.h>

#include <atomic>
#include <thread>

// A player whose add of a single file is held at its reads for 3 s: start_player returns only once the player has
// read it, and a close that follows at once ends the player, with no box that asks to wait for the add.
TEST(start_player, waits_for_an_add_that_is_held) {
    const std::wstring song = kit::fixtures::named(L"곡.wav", kit::fixtures::wav(kit::tone(440, 5)));
    SetEnvironmentVariableW(L"VUMO_TEST_HELD_ADD", L"곡.wav");
    unique_handle may_go(CreateEventW(nullptr, true, false, L"VuMo test: add may go"));
    std::atomic<bool> let_go = false;
    std::jthread release([&] {
        Sleep(3000);
        let_go = true;
        SetEvent(may_go.get());
    });
    kit::process player = kit::start_player({song});
    EXPECT_TRUE(let_go) << "start_player returned while the player still read its file";
    PostMessageW(kit::wait_for_window(L"VuMoMainWindow"), WM_CLOSE, 0, 0);
    EXPECT_EQ(player.wait(), 0u);
}
