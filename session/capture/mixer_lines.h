// The sound card's mixer as the sessions use it: the capture devices, the source lines of the volume mixer (the
// speakers) and of the record mixer (wave in), the wave and microphone lines among them, their volumes, mute and the
// record-source selection, and the speakers' master volume. Levels are thousandths of a control's range. A line that
// does not exist (index -1 or beyond its list) is ignored by every operation, and its volume reads as -1.
//
// The session's own object is `mixer()`; a page may make one of its own. The lists change only on the UI thread; the
// windows' fade threads reach the volume operations meanwhile, which read the lists only.
#pragma once

#include "session/capture/mixer_device.h"

#include <memory>
#include <string>
#include <vector>

class mixer_lines {
public:
    struct line {
        DWORD id;
        std::wstring name;
    };

    mixer_lines();
    explicit mixer_lines(std::unique_ptr<mixer_device> device);

    // Lists the capture devices and the lines of mixer 0 anew; the detected lines are forgotten.
    void refresh();
    // Refreshes, then takes the mixer that belongs to the capture device at `device` in the list.
    void select_capture_device(int device);

    const std::vector<std::wstring>& capture_devices() const { return capture_devices_; }
    const std::vector<line>& playback_lines() const { return playback_lines_; }
    const std::vector<line>& record_lines() const { return record_lines_; }
    unsigned mixer_number() const { return mixer_number_; }

    int playback_wave() const { return playback_wave_; }
    int playback_microphone() const { return playback_microphone_; }
    int record_microphone() const { return record_microphone_; }
    void force_playback_wave(int index) { playback_wave_ = index; }
    void force_playback_microphone(int index) { playback_microphone_ = index; }
    void force_record_microphone(int index) { record_microphone_ = index; }

    int get_playback_volume(int index) const;
    void set_playback_volume(int index, int level);
    // Unmutes the line, or mutes it, and switches its selection controls all on or off.
    void set_playback_line_enabled(int index, bool enabled);

    int record_line_count() const { return static_cast<int>(record_lines_.size()); }
    // What the record mixer's selection control says of the line; true when its values cannot be read.
    bool is_record_line_selected(int index) const;
    int get_record_volume(int index) const;
    void set_record_volume(int index, int level);
    // Selects the line as a record source: alone on a mux, beside the others on a mixer control.
    void select_record_line(int index);

    int get_master_volume() const;
    void set_master_volume(int level);

private:
    struct selection_control;

    void list_lines();
    std::optional<DWORD> line_id(const std::vector<line>& lines, int index) const;
    int get_volume(std::optional<DWORD> line) const;
    void set_volume(std::optional<DWORD> line, int level);
    std::optional<selection_control> record_selection(int index) const;

    std::unique_ptr<mixer_device> device_;
    bool open_ = false;
    unsigned mixer_number_ = 0;
    std::vector<std::wstring> capture_devices_;
    std::vector<unsigned> capture_mixers_;
    std::vector<line> playback_lines_, record_lines_;
    int playback_wave_ = -1;
    int playback_microphone_ = -1;
    int record_microphone_ = -1;
};

mixer_lines& mixer();
