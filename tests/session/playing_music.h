// The music under a session: a sound added as a track and played until the player is well under way, so that the
// meters and the mix have something to hear. Fails the calling test where the track does not play.
#pragma once

#include "common/core/core.h"
#include "contracts/play_manager.h"
#include "tests/kit/audio.h"
#include "tests/kit/fixtures.h"
#include "tests/kit/wait.h"

#include <gtest/gtest.h>

#include <vector>

inline void play_music(const kit::sound& source) {
    std::vector<list_info> tracks;
    ASSERT_TRUE(core::add_file(kit::fixtures::wav(source).c_str(), tracks));
    auto& player = *core::get_player(true);
    player.play(tracks.at(0));
    ASSERT_TRUE(kit::wait_until([&] { return player.get_position() > 0.3; }));
}
