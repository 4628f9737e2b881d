// The main player or the mini player. Its one lock also guards its playlists, so there is no lock order to get wrong;
// in return nothing holds that lock while it reads a file or dispatches messages.
//
// The player lives until its library is unloaded, when other libraries may be gone already. It therefore never gives
// back its listeners and its view, which are static components, and calls nobody from its destructor.
#pragma once

#include "common/core/critsec.h"
#include "contracts/play_manager.h"
#include "contracts/playback_core.h"
#include "contracts/player_listener.h"
#include "contracts/view_source.h"
#include "playlist/play_queue.h"
#include "playlist/random_order.h"

#include <atomic>
#include <memory>
#include <set>
#include <span>

class player_playlist;

class player : public static_component<play_manager> {
public:
    explicit player(int id);
    ~player();

    int get_id() override;

    void play(const list_info& track) override;
    void stop(stop_reason reason) override;
    bool is_playing() override;
    bool is_paused() override;
    void toggle_pause() override;
    bool next() override;
    bool previous() override;
    std::optional<list_info> get_next(bool advance, const playback_core* asking) override;
    void track_reached(const list_info& track, const playback_core* asking) override;
    void return_taken_tracks(const playback_core* asking) override;
    std::optional<list_info> get_current() override;

    unsigned get_volume() override;
    void set_volume(unsigned volume) override;
    void set_mute(bool muted) override;
    bool get_mute() override;
    void set_play_order(play_order order) override;
    play_order get_play_order() override;

    void seek(double position) override;
    void seek_relative(double delta) override;
    bool can_seek() override;
    double get_position() override;

    void set_title_format(const wchar_t* format) override;
    const wchar_t* get_title_format() override;

    void queue_add(const std::vector<list_info*>& entries, playlist* owner) override;
    void queue_remove_at(int index) override;
    void queue_remove(const list_info& entry) override;
    void queue_clear() override;
    void get_queue(std::vector<list_info*>& entries, std::vector<playlist*>& owners) override;

    playlist* add_playlist(const wchar_t* name, bool activate) override;
    void remove_playlist(const wchar_t* id) override;
    void remove_all_playlists() override;
    int playlist_count() override;
    int find_playlist_index(const wchar_t* id) override;
    playlist* find_playlist(const wchar_t* id) override;
    std::vector<playlist*> get_playlists() override;
    playlist* playlist_at(int index) override;
    void set_playing_playlist(const wchar_t* id) override;
    playlist* get_playing_playlist() override;
    void set_active_playlist(const wchar_t* id) override;
    playlist* get_active_playlist() override;
    void move_playlist_forward(const wchar_t* id) override;
    void move_playlist_backward(const wchar_t* id) override;

    // The rest serves the playlists, the persistence service and the menus of this library.
    critsec& lock() { return lock_; }
    // The caller holds the lock.
    template <class... Parameters, class... Arguments>
    void notify(void (player_listener::*report)(Parameters...), const Arguments&... arguments) {
        for (player_listener* listener : listeners_)
            (listener->*report)(arguments...);
    }
    // Takes these very entries out of the queue, with one report for all of them.
    void dequeue(std::span<list_info* const> entries);
    // A copy, for use on any thread.
    std::wstring title_format();
    // The id of the track last started or heard, also after a stop.
    std::wstring last_track_id();

    player_playlist* own_playlist_at(int index);
    // Adds a playlist of an earlier run; its entries are read on first use.
    void add_stored_playlist(const std::wstring& id, const std::wstring& name);
    // Where the active playlist is shown. Without a view, selection and scroll position are not kept.
    void set_view(view_source* view) { view_ = view; }

private:
    using step_report = void (player_listener::*)(const list_info&);

    void collect_listeners();
    bool step_to(const std::optional<list_info>& track, step_report report);
    std::optional<list_info> track_after_command();
    std::optional<list_info> track_before_command();
    // The list in which the decoder steps on.
    player_playlist* decoded_list() const;
    player_playlist* own_playlist(const playlist* list) const;
    int row_by_play_order(player_playlist* list);
    bool has_tracks_to_step_through() const;
    std::optional<list_info> playing_row(int row) const;
    static std::optional<list_info> row_of(player_playlist* list, int row);
    void leave_queue_front();
    void play_in(const playlist* list);
    void notify_queue_changed();

    void append_playlist(std::shared_ptr<player_playlist> list, bool activate);
    void drop_playlist(int index);
    void move_playlist(const wchar_t* id, int step, void (player_listener::*report)(playlist*));
    void save_view_state();
    void restore_view_state();

    const int id_;
    critsec lock_;
    std::vector<player_listener*> listeners_;
    component_ptr<playback_core> engine_;
    // The core of the play that was stopped last. What it started may still be heard (a stop's fade), and it reaches
    // all of that, so volume, mute and pause go to it until the next play.
    component_ptr<playback_core> stopped_engine_;
    // What is heard, which the user's commands count from.
    list_info current_;
    // What the decoder is on, which it asks for the next track from: ahead of `current_` by what the output holds.
    list_info decoded_;
    // The list of the last queued entry that the decoder took, while it is not heard yet.
    player_playlist* decoded_in_ = nullptr;
    play_queue queue_;
    random_order random_;
    play_order order_ = play_order::sequential;
    unsigned volume_ = full_volume;
    bool muted_ = false;
    // The contract hands out the title format as a pointer that the playback threads read while the UI thread sets a
    // new one, so each format that the player has had stays, unchanged, for as long as the player.
    std::set<std::wstring> title_formats_;
    std::atomic<const std::wstring*> title_format_ = &*title_formats_.emplace().first;

    // Shared only with a bulk add, which dispatches messages and may outlive the playlist's removal.
    std::vector<std::shared_ptr<player_playlist>> playlists_;
    player_playlist* playing_ = nullptr;
    player_playlist* active_ = nullptr;
    view_source* view_ = nullptr;
};
