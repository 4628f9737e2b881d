// Playing, stepping from track to track, and the play queue.
#include "playlist/player.h"

#include "common/core/core.h"
#include "common/core/text.h"
#include "playlist/player_playlist.h"

#include <algorithm>
#include <unordered_set>

player::player(int id) : id_(id) {}

player::~player() {
    // A core is left only when the program never quit in order; its library may be unloaded by now.
    static_cast<void>(engine_.release());
    static_cast<void>(stopped_engine_.release());
}

// Asking for the id also gives the player another chance to find its listeners.
int player::get_id() {
    collect_listeners();
    return id_;
}

// Runs from get_id and append_playlist, and searches again on each call until at least one
// listener with this player's id has turned up. A report sent before that reaches nobody.
void player::collect_listeners() {
    auto_sync sync(lock_);
    if (!listeners_.empty())
        return;
    for (auto listener : components<player_listener>())
        if (listener->get_player_id() == id_)
            listeners_.push_back(listener.release());
}

void player::play(const list_info& track) {
    auto_sync sync(lock_);
    // A stop's fade that a pause holds would never be let go again.
    if (stopped_engine_)
        stopped_engine_->stop(stop_reason::replaced);
    stopped_engine_.reset();
    // At most one of the two core pointers is set: the old stopped core is let go before a new one
    // comes in, so stop can later move engine_ over without displacing anything. If no core is to
    // be had, the player is left stopped, current_ keeps the earlier track and no report goes out.
    engine_ = first_component<playback_core>();
    if (!engine_)
        return;
    // A listener may remove the entry, or play another one.
    const list_info started = current_ = decoded_ = track;
    // Heard track and decoded track are the same again, so nothing counts as taken ahead any more.
    queue_.untake();
    // Volume and mute belong to the player and outlast its cores; the new core gets both before it
    // starts to play.
    engine_->set_volume(static_cast<int>(volume_));
    engine_->set_mute(muted_);
    engine_->play(started, this);
    notify(&player_listener::on_play, started);
}

void player::stop(stop_reason reason) {
    auto_sync sync(lock_);
    if (!engine_) {
        // Stopped already, the player stays so, and what still fades out hears the Stop again.
        if (stopped_engine_)
            stopped_engine_->stop(reason);
        return;
    }
    engine_->stop(reason);
    // An empty engine_ is what marks the player as stopped. current_ stays, so last_track_id still
    // answers.
    stopped_engine_ = std::move(engine_);
    // What the decoder had taken is not heard now: the queue holds it for whatever plays next.
    queue_.untake();
    // The report carries a copy, because a listener that plays another track from here overwrites
    // current_ while later listeners are still to be told.
    notify(&player_listener::on_stop, list_info(current_));
}

bool player::is_playing() {
    auto_sync sync(lock_);
    return engine_ && engine_->is_playing();
}

bool player::is_paused() {
    auto_sync sync(lock_);
    return engine_ && engine_->is_paused();
}

void player::toggle_pause() {
    auto_sync sync(lock_);
    if (!engine_) {
        // Stopped, the player stays so, but what still fades out is held or let go.
        if (stopped_engine_)
            stopped_engine_->toggle_pause();
        return;
    }
    engine_->toggle_pause();
    // The state is asked for after the toggle, so listeners hear the new one.
    notify(&player_listener::on_pause, list_info(current_), engine_->is_paused());
}

bool player::next() {
    auto_sync sync(lock_);
    return step_to(track_after_command(), &player_listener::on_next);
}

bool player::previous() {
    auto_sync sync(lock_);
    return step_to(track_before_command(), &player_listener::on_previous);
}

// The track has to be chosen before this runs, since stop empties engine_ and the choosing methods
// give nothing without it. Listeners hear the stop, then the step, then the play. Without a track
// nothing is stopped and the current one plays on.
bool player::step_to(const std::optional<list_info>& track, step_report report) {
    if (!track)
        return false;
    stop(stop_reason::replaced);
    notify(report, *track);
    play(*track);
    return true;
}

// A waiting queue goes before the play order, and its front entry leaves at once, whereas get_next
// keeps a taken entry until it is heard.
std::optional<list_info> player::track_after_command() {
    if (engine_ && !queue_.empty()) {
        // Copied first, since the queue holds a pointer to an entry that a listener may delete
        // during the reports below.
        list_info queued = *queue_.entries().front();
        leave_queue_front();
        notify_queue_changed();
        return queued;
    }
    if (!has_tracks_to_step_through())
        return std::nullopt;
    if (order_ == play_order::random)
        return playing_row(playing_->count() > 1 ? random_.next(*playing_, current_.entry_id) : -1);
    // Outside random order a command wraps round, also under sequential and repeat_one. Of 10
    // rows, row 9 leads to 10 % 10 = 0; a track no longer in the list is found at -1 and so leads
    // to row 0 as well.
    return playing_row((playing_->find_entry(current_.entry_id.c_str()) + 1) % playing_->count());
}

std::optional<list_info> player::track_before_command() {
    if (!has_tracks_to_step_through())
        return std::nullopt;
    int row = playing_->find_entry(current_.entry_id.c_str());
    if (order_ == play_order::random)
        return playing_row(row > 0 ? random_.previous(*playing_, current_.entry_id) : -1);
    return playing_row(row > 0 ? row - 1 : playing_->count() - 1);
}

// A queued entry that the decoder takes stays in the queue until it is heard, and the list that it comes from becomes
// the playing one only then; meanwhile the decoder goes on in that list.
std::optional<list_info> player::get_next(bool advance, const playback_core* asking) {
    // A null `asking` is let through; a core that is no longer the player's gets nothing. Without
    // `advance` the call is a look ahead that leaves decoded_ and the taken entries as they are.
    auto_sync sync(lock_);
    if (!engine_ || (asking && asking != engine_.get()))
        return std::nullopt;
    const int queued = queue_.first_untaken();
    player_playlist* list = decoded_list();
    std::optional<list_info> track = queued >= 0 ? *queue_.entries()[queued] : row_of(list, row_by_play_order(list));
    if (track && advance)
        decoded_ = *track;
    if (queued >= 0 && advance) {
        // Becomes null if the owner is no longer one of this player's lists; decoded_list then
        // falls back on the playing one.
        decoded_in_ = own_playlist(queue_.owners()[queued]);
        queue_.take(queued);
    }
    if (queued >= 0 && !advance)
        notify_queue_changed();
    return track;
}

void player::track_reached(const list_info& track, const playback_core* asking) {
    // Unlike in get_next, a null `asking` is refused here.
    auto_sync sync(lock_);
    if (!engine_ || asking != engine_.get())
        return;
    current_ = track;
    // The optional tells whether the heard track was a queued one. Only then does the playing list
    // change.
    if (const std::optional<playlist*> owner = queue_.give_up_heard(track.entry_id)) {
        play_in(*owner);
        notify_queue_changed();
    }
}

void player::return_taken_tracks(const playback_core* asking) {
    auto_sync sync(lock_);
    if (!engine_ || asking != engine_.get())
        return;
    // The next get_next counts from the heard track again: with row 3 heard and row 4 taken,
    // sequential order gives row 4 once more, not row 5.
    decoded_ = current_;
    queue_.untake();
}

player_playlist* player::decoded_list() const {
    // decoded_in_ keeps its value after the entry has been heard, so it counts only while the
    // queue still has a taken entry.
    return queue_.has_taken() && decoded_in_ ? decoded_in_ : playing_;
}

// Compares addresses and never follows `list`, so the pointer may belong to a playlist that is
// gone.
player_playlist* player::own_playlist(const playlist* list) const {
    for (const auto& own : playlists_)
        if (own.get() == list)
            return own.get();
    return nullptr;
}

int player::row_by_play_order(player_playlist* list) {
    if (!engine_ || !list || list->count() == 0)
        return -1;
    int row = list->find_entry(decoded_.entry_id.c_str());
    switch (order_) {
    case play_order::sequential:
        // Past the last row this gives a row that does not exist, which row_of turns into no
        // track, and playback ends there: of 10 rows, row 9 gives 10.
        return row >= 0 ? row + 1 : -1;
    case play_order::repeat_all:
        // A track missing from the list is at -1 and so continues with row 0. The check for an
        // empty list above keeps the divisor from being zero.
        return (row + 1) % list->count();
    case play_order::repeat_one:
        return row;
    case play_order::random:
        return random_.next(*list, decoded_.entry_id);
    default:
        return -1;
    }
}

bool player::has_tracks_to_step_through() const {
    return engine_ && playing_ && playing_->count() > 0;
}

std::optional<list_info> player::playing_row(int row) const {
    return row_of(playing_, row);
}

std::optional<list_info> player::row_of(player_playlist* list, int row) {
    const list_info* entry = list ? list->entry_at(row) : nullptr;
    return entry ? std::optional(*entry) : std::nullopt;
}

void player::leave_queue_front() {
    // Read before the removal, which takes the owner out along with its entry.
    playlist* owner = queue_.owners().front();
    queue_.remove_at(0);
    play_in(owner);
}

// The list of a queued entry, unless it has been removed meanwhile.
void player::play_in(const playlist* list) {
    if (player_playlist* own = own_playlist(list))
        playing_ = own;
    notify(&player_listener::on_playing_playlist_changed, playing_);
}

std::optional<list_info> player::get_current() {
    auto_sync sync(lock_);
    return engine_ ? std::optional(current_) : std::nullopt;
}

std::wstring player::last_track_id() {
    auto_sync sync(lock_);
    return current_.entry_id;
}

unsigned player::get_volume() {
    auto_sync sync(lock_);
    return volume_;
}

void player::set_volume(unsigned volume) {
    auto_sync sync(lock_);
    volume_ = std::min(volume, full_volume);
    // Goes to whichever core there is; with neither, the stored value waits for the next play.
    if (playback_core* sounding = engine_ ? engine_.get() : stopped_engine_.get())
        sounding->set_volume(static_cast<int>(volume_));
    notify(&player_listener::on_volume, volume_);
}

void player::set_mute(bool muted) {
    auto_sync sync(lock_);
    muted_ = muted;
    if (playback_core* sounding = engine_ ? engine_.get() : stopped_engine_.get())
        sounding->set_mute(muted);
    notify(&player_listener::on_mute, muted);
}

bool player::get_mute() {
    auto_sync sync(lock_);
    return muted_;
}

void player::set_play_order(play_order order) {
    auto_sync sync(lock_);
    // Takes effect when the next track is asked for. One that the decoder has already taken stays.
    order_ = order;
}

play_order player::get_play_order() {
    auto_sync sync(lock_);
    return order_;
}

void player::seek(double position) {
    auto_sync sync(lock_);
    if (!can_seek())
        return;
    // The session seeks in the track that is heard; a decoder that had gone on gives back what it took.
    engine_->seek(position);
    notify(&player_listener::on_seek, position);
}

void player::seek_relative(double delta) {
    auto_sync sync(lock_);
    // Held within the track: at 190 of 200 seconds, +30 goes to 200; at 5, -10 goes to 0. Without
    // a format there is no duration to hold it to, and nothing happens.
    if (auto format = engine_ ? engine_->get_format() : std::nullopt)
        seek(std::max(0.0, std::min(engine_->get_position() + delta, format->duration)));
}

bool player::can_seek() {
    auto_sync sync(lock_);
    return engine_ && engine_->can_seek();
}

double player::get_position() {
    auto_sync sync(lock_);
    return engine_ ? engine_->get_position() : 0;
}

void player::set_title_format(const wchar_t* format) {
    auto_sync sync(lock_);
    // An empty or null format leaves the old one in force. emplace gives the stored string whether
    // it is new or known, and a set never moves its elements, so the pointer stays good.
    if (*or_empty(format))
        title_format_ = &*title_formats_.emplace(format).first;
}

const wchar_t* player::get_title_format() {
    // Needs no lock: the pointer is atomic and the string behind it is not changed again.
    return title_format_.load()->c_str();
}

std::wstring player::title_format() {
    return *title_format_.load();
}

void player::queue_add(const std::vector<list_info*>& entries, playlist* owner) {
    auto_sync sync(lock_);
    queue_.add(entries, owner);
    notify_queue_changed();
}

void player::queue_remove_at(int index) {
    auto_sync sync(lock_);
    if (index < 0 || index >= queue_.size())
        return;
    queue_.remove_at(index);
    notify_queue_changed();
}

void player::queue_remove(const list_info& entry) {
    auto_sync sync(lock_);
    // Goes by id, so all queued entries with that id leave, not just the first.
    queue_.remove_if([&](const list_info& queued) { return equal_ignoring_case(queued.entry_id, entry.entry_id); });
    notify_queue_changed();
}

void player::dequeue(std::span<list_info* const> entries) {
    auto_sync sync(lock_);
    if (entries.empty())
        return;
    if (!queue_.empty()) {
        std::unordered_set<const list_info*> leaving(entries.begin(), entries.end());
        // Goes by address, not by id. The queue holds pointers to entries that the playlists own,
        // so this has to run before they are erased, as remove_entries does.
        queue_.remove_if([&](const list_info& queued) { return leaving.contains(&queued); });
    }
    notify_queue_changed();
}

void player::queue_clear() {
    auto_sync sync(lock_);
    queue_.clear();
    notify_queue_changed();
}

// The two vectors run in parallel: owners[i] is the list that entries[i] was queued from.
void player::get_queue(std::vector<list_info*>& entries, std::vector<playlist*>& owners) {
    auto_sync sync(lock_);
    entries = queue_.entries();
    owners = queue_.owners();
}

void player::notify_queue_changed() {
    notify(&player_listener::on_queue_changed, queue_.entries(), queue_.owners());
}
