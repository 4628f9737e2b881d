// Shows what the main player does: in the main window, in the playlist window's rows and in the tray. UI thread only.
#pragma once

#include "ui/main_window/playback_follower.h"
#include "ui/main_window/track_display.h"
#include "ui/playlist/row_listener.h"

class playlist_view;

class main_playback : private playback_follower::display {
public:
    main_playback(track_display& shown, playlist_view& rows) : display_(shown), rows_(rows) {}

    // False for a message that is no playback report.
    bool handle_message(UINT message, WPARAM wparam, LPARAM lparam);

    playback_follower follower{main_player_id, *this};

private:
    void show_track(const list_info& track) override;
    void show_stream_title(const list_info& track) override;
    void show_error(const list_info& track, const wchar_t* text) override;
    void show_format(const format_info& format) override;
    void show_status(const play_status& status) override;
    void show_stopped() override;
    void show_stream_info();
    bool is_seekable() const;

    track_display& display_;
    playlist_view& rows_;
};

class main_player_listener : public row_listener {
public:
    main_player_listener() : row_listener(main_player_id) {}

    void on_play(const list_info& track) override;
    void on_stop(const list_info&) override;
    void on_pause(const list_info&, bool paused) override;
};
