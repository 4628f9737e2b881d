/*
 * Takes the callbacks of a player's sessions and streams, stores copies in that player's
 * `report_box` and posts messages that tell the window to fetch them. `shown_session_` decides
 * whose format, status and visual data get through when two sessions overlap. Errors wait in
 * `errors_` until their session stops, and then travel with its ending.
 */
#include "ui/main_window/playback_reports.h"

#include "common/core/core.h"
#include "common/core/text.h"

#include <cmath>

namespace {

constexpr double least_progress_shown = 0.2;

} // namespace

void report_box::set_window(HWND window) {
    const std::lock_guard guard(lock_);
    // Leftovers must go: `put_to_waiting` posts nothing while a report of its kind is waiting, so
    // titles stored without a window would keep later ones from being announced to the new window.
    pending_ = {};
    window_ = window;
}

void report_box::discard_track_reports() {
    const std::lock_guard guard(lock_);
    // Everything not named here becomes empty, so a message already posted for it finds nothing to
    // take.
    pending_ = {.endings = std::move(pending_.endings)};
}

void report_box::announce(UINT message, WPARAM wparam, LPARAM lparam) const {
    if (const HWND window = window_)
        PostMessageW(window, message, wparam, lparam);
}

report_box& reports_of(int player_id) {
    static report_box main_box, mini_box;
    return player_id == main_player_id ? main_box : mini_box;
}

play_manager* reporting_play_callback::get_player() {
    return core::get_player(player_id_ == main_player_id);
}

void reporting_play_callback::on_track_start(const playback_thread* session, const list_info& track, bool) {
    shown_session_ = session;
    // Lets the new track's first status through, however small its position.
    posted_position_ = 0;
    reports_of(player_id_).put(msg_track_started, [&](pending_reports& pending) {
        pending.started = track;
        // Cleared in the same locked step that stores the new track, so the window cannot pair it
        // with the format or time of the one before.
        pending.format.reset();
        pending.status.reset();
    });
}

// An error is held back until its session ends, which names the track that failed.
void reporting_play_callback::on_error(const playback_thread* session, play_error error) {
    const std::lock_guard guard(lock_);
    errors_[session] = error;
}

void reporting_play_callback::on_track_stop(const playback_thread* session, const list_info& track,
                                            stop_reason reason) {
    const playback_thread* expected = session;
    // Clears the session only if it is still the shown one. In a crossfade from A to B, B has
    // already taken its place, and A's stop leaves B alone.
    shown_session_.compare_exchange_strong(expected, nullptr);
    session_ending ending{track};
    // Taken out whatever the reason for the stop, so that a later session at the same address does
    // not inherit the error. The lock is released before the box takes its own.
    if (const std::lock_guard guard(lock_); auto failed = errors_.extract(session))
        ending.error = failed.mapped();
    // The player itself has told of every other stop.
    if (reason == stop_reason::ended)
        reports_of(player_id_).put(ending.error ? msg_play_error : msg_session_ended, [&](pending_reports& pending) {
            pending.endings.push_back(ending);
        });
}

void reporting_play_callback::on_format(const playback_thread* session, const format_info& format) {
    if (session == shown_session_)
        reports_of(player_id_).put(msg_format_info, [&](pending_reports& pending) { pending.format = format; });
}

void reporting_play_callback::on_status(const playback_thread* session, const play_status& status) {
    // After a posted 10.0, a status at 10.1 is dropped and one at 10.3 passes; a jump back to 3.0
    // passes too, as the distance counts in both directions.
    if (session != shown_session_ ||
        (posted_position_ != 0 && std::abs(status.position - posted_position_) < least_progress_shown))
        return;
    posted_position_ = status.position;
    reports_of(player_id_).put(msg_time_info, [&](pending_reports& pending) { pending.status = status; });
}

void reporting_play_callback::on_visual(const playback_thread* session, const audio_format& format, const void* data,
                                        int bytes) {
    if (session != shown_session_)
        return;
    const auto* first = static_cast<const std::byte*>(data);
    // Copied before `put`, so that the box's lock is held for no more than a move.
    visual_block block{format, {first, first + bytes}};
    reports_of(player_id_).put(msg_visual_data, [&](pending_reports& pending) { pending.visual = std::move(block); });
}

void reporting_stream_listener::on_stream_title(stream_title_kind kind, const wchar_t* text, std::int64_t offset) {
    reports_of(player_id_).put_to_waiting(msg_stream_title, &pending_reports::titles, [&](pending_reports& pending) {
        // With a song title waiting at offset 16000, one at 16500 is 500 bytes on, fewer than
        // 1024, and just replaces its text.
        queue_title(pending.titles, {kind, or_empty(text), offset});
    });
}

void reporting_stream_listener::on_buffering(buffering_state state, int percent) {
    // State and percentage fit into the message itself, so nothing is stored, and discarding
    // reports does not affect it.
    reports_of(player_id_).announce(msg_buffering, static_cast<WPARAM>(state), percent);
}

void reporting_stream_listener::on_stream_info(const info_list& rows) {
    reports_of(player_id_)
        .put_to_waiting(msg_tag_changed, &pending_reports::stream_info,
                        [&](pending_reports& pending) { pending.stream_info = rows; });
}
