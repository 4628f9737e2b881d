// Why a playback session ends.
#pragma once

enum class stop_reason : int {
    command = 0,  // the user's stop command
    ended = 1,    // by itself: out of tracks, after an error, or after handing over to a crossfade
    replaced = 2, // another track is about to be played
};
