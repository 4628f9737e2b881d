// The sound card's mixer as the sessions use it: the wave and microphone lines of the volume mixer, the record lines of
// the record mixer and the speakers' master volume. Levels are thousandths of a line's range. A line that does not
// exist (index -1 or beyond the list) is ignored by every operation, and its volume reads as -1. UI thread only.
#pragma once

class mixer_lines {
public:
    // Chooses the mixer that belongs to waveIn device `device` and finds its lines again.
    void select_capture_device(int device);

    int playback_wave() const { return playback_wave_; }
    int playback_microphone() const { return playback_microphone_; }
    int record_microphone() const { return record_microphone_; }
    void force_playback_wave(int index) { playback_wave_ = index; }
    void force_playback_microphone(int index) { playback_microphone_ = index; }
    void force_record_microphone(int index) { record_microphone_ = index; }

    int get_playback_volume(int line) const;
    void set_playback_volume(int line, int level);
    void set_playback_line_enabled(int line, bool enabled);
    int record_line_count() const;
    bool is_record_line_selected(int line) const;
    int get_record_volume(int line) const;
    void set_record_volume(int line, int level);
    void select_record_line(int line);
    int get_master_volume() const;
    void set_master_volume(int level);

private:
    int playback_wave_ = -1;
    int playback_microphone_ = -1;
    int record_microphone_ = -1;
};

mixer_lines& mixer();
