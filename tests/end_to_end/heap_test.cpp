// The player's heap as Wine's own checker sees it. The launcher runs this program with the checker on: it fills what
// is freed, so that a block used after its free shows, and a run whose output names a fault that it found fails.
#include "tests/kit/desktop.h"
#include "tests/kit/fixtures.h"
#include "tests/kit/process.h"
#include "tests/kit/wait.h"

#include <gtest/gtest.h>

namespace {

// Files of several kinds, each described on the add's own thread, which ends with the add, before it is played; the
// main window's buttons share their tooltips, which go as the program ends.
TEST(heap, stays_whole_while_the_player_reads_plays_and_ends) {
    kit::process program = kit::start_player(
        {kit::fixtures::wav(), kit::fixtures::mp3(), kit::fixtures::ogg(), kit::fixtures::encoded(L"flac")});
    const HWND main = kit::wait_for_window(L"VuMoMainWindow");
    kit::pump_for(1000);
    PostMessageW(main, WM_CLOSE, 0, 0);
    EXPECT_EQ(program.wait(), 0u);
}

} // namespace
