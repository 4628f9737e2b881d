#include "session/voice_fade.h"

#include "session/session_control.h"

#include <windows.h>

#include <algorithm>

void run_voice_fade(bool voice_on, const voice_fade_levels& levels, const std::atomic<bool>& fading) {
    session_control& session = sessions();
    if (voice_on)
        session.set_voice(true);
    unsigned steps = levels.coarse ? 4 : 8;
    unsigned step_ms = static_cast<unsigned>(std::max(levels.duration_ms, 0)) / steps;
    if (step_ms < 50) {
        step_ms = 50;
        steps = static_cast<unsigned>(std::max(levels.duration_ms, 0)) / 50;
    }
    const int low = levels.music_while_voice, voice = levels.voice;
    int main = std::max(levels.music, low);
    int mini = std::max(levels.mini_music, low);
    if (steps > 0) {
        const int count = static_cast<int>(steps);
        const int dm = (main - low) / count, dn = (mini - low) / count, dv = voice / count;
        int music = low, mini_music = low, level = voice_on ? 0 : voice;
        for (unsigned step = 0; step < steps && fading; ++step) {
            if (voice_on) {
                main -= dm;
                mini -= dn;
                level += dv;
                session.set_music_volume(main);
                session.set_mini_music_volume(mini);
            } else {
                music += dm;
                mini_music += dn;
                level -= dv;
                session.set_music_volume(music);
                session.set_mini_music_volume(mini_music);
            }
            session.set_voice_volume(level);
            Sleep(levels.coarse ? step_ms : step_ms / 2);
        }
    }
    if (voice_on) {
        session.set_music_volume(low);
        session.set_mini_music_volume(low);
        session.set_voice_volume(voice);
    } else {
        session.set_music_volume(levels.music);
        session.set_mini_music_volume(levels.mini_music);
        session.set_voice_volume(0);
        session.set_voice(false);
    }
}
