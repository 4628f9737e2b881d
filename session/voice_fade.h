// The ramp between music and voice when the voice is switched on or off in a session window. Runs on a thread of its
// own at the lowest priority and calls only the level operations of session_control.
#pragma once

#include <atomic>

struct voice_fade_levels {
    int duration_ms;
    int music_while_voice; // the "fade_music_volume" of the session's kind
    int voice;
    int music;      // main player, or the sound-card music volume
    int mini_music; // mini player, likewise
    // Four steps with wave capture in the sound-card method, else eight.
    bool coarse;
};

// Steps of less than 50 ms become fewer steps of 50 ms, so that a short fade never divides by zero steps.
void run_voice_fade(bool voice_on, const voice_fade_levels& levels, const std::atomic<bool>& fading);
