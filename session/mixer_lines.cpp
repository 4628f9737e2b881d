#include "session/mixer_lines.h"

// No sound card mixer is driven yet: every line is missing, so the sessions work on the players' volumes alone.

void mixer_lines::select_capture_device(int) {
    playback_wave_ = playback_microphone_ = record_microphone_ = -1;
}

int mixer_lines::get_playback_volume(int) const {
    return -1;
}

void mixer_lines::set_playback_volume(int, int) {}

void mixer_lines::set_playback_line_enabled(int, bool) {}

int mixer_lines::record_line_count() const {
    return 0;
}

bool mixer_lines::is_record_line_selected(int) const {
    return false;
}

int mixer_lines::get_record_volume(int) const {
    return -1;
}

void mixer_lines::set_record_volume(int, int) {}

void mixer_lines::select_record_line(int) {}

int mixer_lines::get_master_volume() const {
    return -1;
}

void mixer_lines::set_master_volume(int) {}

mixer_lines& mixer() {
    static mixer_lines lines;
    return lines;
}
