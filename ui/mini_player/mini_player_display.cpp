// What the mini player's window shows of its playback.
#include "common/core/paths.h"
#include "common/ui/skin/skin.h"
#include "ui/main_window/track_time.h"
#include "ui/mini_player/mini_player_window.h"

// One of the two buttons shows at a time: pause while a track sounds, play when it is paused or
// there is none. The slider is only ever disabled here; enabling it is left to show_format and
// show_status, which check whether the track can be sought.
void mini_player_window::show_play_state() {
    const bool started = follower.track().has_value();
    const bool sounding = started && !player().is_paused();
    skin_->set_visible(sounding ? mini_control::play : mini_control::pause, false);
    skin_->set_visible(sounding ? mini_control::pause : mini_control::play, true);
    skin_->set_enable(mini_control::stop, started);
    if (!sounding)
        seek_slider_.enable(false);
}

void mini_player_window::show_track(const list_info& track) {
    SetWindowTextW(hwnd, track.display.c_str());
    view.show_playing_track(track);
    show_play_state();
}

void mini_player_window::show_stream_title(const list_info& track) {
    SetWindowTextW(hwnd, track.display.c_str());
    view.playing_track = track;
    view.set_row_text(track.entry_id, track.display);
}

void mini_player_window::show_error(const list_info& track, const wchar_t* text) {
    view.set_row_text(track.entry_id, text);
}

// The follower must have a track by now. The slider counts whole seconds, the unit show_status
// also sets; a network address gets a range of 0 and a disabled slider.
void mini_player_window::show_format(const format_info& format) {
    const bool seekable = !is_network_address(follower.track()->path);
    seek_slider_.set_maximum(seekable ? whole_seconds(format.duration) : 0);
    seek_slider_.set_value(0);
    seek_slider_.enable(seekable);
}

void mini_player_window::show_status(const play_status&) {
    const bool seekable = player().can_seek() && !player().is_paused();
    seek_slider_.enable(seekable);
    if (seekable)
        seek_slider_.set_value(whole_seconds(player().get_position()));
}

// Also gives a new window its first state, called from on_create.
void mini_player_window::show_stopped() {
    seek_slider_.set_maximum(0);
    seek_slider_.set_value(0);
    view.clear_playing_track();
    show_play_state();
}
