#include "ui/main_window/main_playback.h"

#include "common/core/core.h"
#include "common/core/paths.h"
#include "ui/dialogs/file_info_dialog.h"
#include "ui/main_window/main_dialog.h"
#include "ui/main_window/system_tray.h"

bool main_playback::handle_message(UINT message, WPARAM wparam, LPARAM lparam) {
    switch (message) {
    case msg_visual_data:
        if (const auto block = reports_of(main_player_id).take(&pending_reports::visual); block && follower.track())
            display_.show_audio(block->format, block->bytes);
        return true;
    case msg_buffering:
        display_.show_buffering(static_cast<buffering_state>(wparam), static_cast<int>(lparam));
        return true;
    case msg_tag_changed:
        show_stream_info();
        return true;
    default:
        return follower.handle_message(message);
    }
}

void main_playback::show_track(const list_info& track) {
    main_state().last_song = track.path;
    display_.show_track(track.display);
    rows_.show_playing_track(track);
    main_tray().refresh();
}

void main_playback::show_stream_title(const list_info& track) {
    display_.show_title(track.display);
    rows_.set_row_text(track.entry_id, track.display);
    main_tray().refresh();
}

void main_playback::show_error(const list_info& track, const wchar_t* text) {
    rows_.set_row_text(track.entry_id, text);
}

void main_playback::show_format(const format_info& format) {
    display_.show_format(format, is_seekable());
}

void main_playback::show_status(const play_status& status) {
    display_.show_status(status, is_seekable());
}

void main_playback::show_stopped() {
    display_.show_stopped();
    rows_.clear_playing_track();
    main_tray().refresh();
}

void main_playback::show_stream_info() {
    if (const auto info = reports_of(main_player_id).take(&pending_reports::stream_info); info && follower.track())
        update_file_info(*follower.track(), *info);
}

bool main_playback::is_seekable() const {
    return !is_network_address(follower.track()->path) && core::get_player(true)->can_seek();
}

void main_player_listener::on_play(const list_info& track) {
    if (main_dialog* main = main_dialog::instance())
        main->playback.follower.on_play(track);
}

void main_player_listener::on_stop(const list_info&) {
    if (main_dialog* main = main_dialog::instance())
        main->playback.follower.on_stop();
}

void main_player_listener::on_pause(const list_info&, bool paused) {
    if (main_dialog* main = main_dialog::instance())
        main->display.show_paused(paused);
}
