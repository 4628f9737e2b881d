// Acts on a player's reports for its window: it knows which track is heard, names it after the titles of its stream,
// stops the player at the end and steps over tracks that cannot be played. UI thread only.
#pragma once

#include "ui/main_window/playback_reports.h"

#include <deque>
#include <optional>
#include <set>
#include <string>
#include <utility>

// What the user is told of a track that could not be played.
const wchar_t* text_of(play_error error, const list_info& track);

class playback_follower {
public:
    // What the window does about it.
    class display {
    public:
        virtual void show_track(const list_info& track) = 0;
        // The track's `display` has changed.
        virtual void show_stream_title(const list_info& track) = 0;
        virtual void show_error(const list_info& track, const wchar_t* text) = 0;
        virtual void show_format(const format_info&) {}
        virtual void show_status(const play_status& status) = 0;
        virtual void show_stopped() = 0;

    protected:
        ~display() = default;
    };

    playback_follower(int player_id, display& shown) : player_id_(player_id), display_(shown) {}

    // From the window's `player_listener`.
    void on_play(const list_info& track);
    void on_stop();
    // False for the messages that it leaves to the window: visual data, buffering and stream information.
    bool handle_message(UINT message);

    // None while the player is stopped.
    const std::optional<list_info>& track() const { return track_; }

private:
    play_manager& player() const;
    void on_track_started(const list_info& started);
    void on_status(const play_status& status);
    void on_ending(const session_ending& ending);
    bool skip_failed_track(const list_info& failed);
    void on_stream_title(stream_title title);
    void rename_track(std::wstring list_info::*field, std::wstring text);

    const int player_id_;
    display& display_;
    std::optional<list_info> track_;
    // Titles of audio that is still in the stream's buffer.
    std::deque<stream_title> coming_titles_;
    // The entry id of the station that last said why it could not be opened, and what it said.
    std::optional<std::pair<std::wstring, std::wstring>> stream_failure_;
    // The entries that have failed one after the other.
    std::set<std::wstring> failed_ids_;
    bool skipping_ = false;
};
