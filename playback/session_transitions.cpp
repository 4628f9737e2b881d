// How a session leaves a track: straight into the next, through a gap, by a crossfade, or by ending.
#include "common/core/utility.h"
#include "contracts/play_manager.h"
#include "playback/session_loop.h"

#include <algorithm>

session_loop::state session_loop::after_last_block() {
    if (!ending_) {
        const int gap_ms = std::max(cross_ms_, 0);
        ending_ = ending{.gap_bytes = bytes_in_ms(source_.format(), gap_ms)};
        timeline_.end_data(gap_ms / 1000.0);
        if (!tail_.empty())
            return release_tail();
    }
    if (cross_ms_ < 0)
        return await_crossfade();
    return ending_->gap_bytes > 0 ? play_gap() : switch_track();
}

session_loop::state session_loop::play_gap() {
    const audio_block silence = source_.silence(ending_->gap_bytes);
    ending_->gap_bytes -= size_of(silence);
    timeline_.add_decoded(seconds_in(source_.format(), size_of(silence)));
    return play_block(silence);
}

session_loop::state session_loop::switch_track() {
    std::optional<list_info> next = ask_for_next_track();
    if (!next)
        return state::out_of_tracks;
    // The track has faded out to its last sample already: all that the output holds is to be heard.
    effects_.end_track();
    source_.close();
    track_ = std::move(*next);
    control_.sleep(1); // a repeating list of empty tracks must not take the processor
    return state::playing;
}

session_loop::state session_loop::await_crossfade() {
    // An output or a filter that keeps its last few samples would never let a very short overlap begin.
    constexpr int stall_limit_ms = 500;
    const int wait_ms = ms_to_crossfade_lookout(poll_ms);
    if (std::exchange(ending_->position, timeline_.position()) != timeline_.position())
        ending_->ms_without_progress = 0;
    const bool stalled = (ending_->ms_without_progress += wait_ms) > stall_limit_ms;

    if (timeline_.duration() <= 0)
        return state::out_of_tracks;
    if (stalled || is_crossfade_due())
        return start_crossfade() ? state::handed_over : state::out_of_tracks;
    control_.sleep(wait_ms);
    return play_block({});
}

bool session_loop::is_crossfade_due() const {
    return cross_ms_ < 0 && seconds_to_handover() <= 0;
}

double session_loop::seconds_to_handover() const {
    return timeline_.seconds_to_crossfade(cross_ms_ / -1000.0) - (output_places_joins_ ? join_lead_seconds : 0);
}

bool session_loop::start_crossfade() {
    if (control_.is_detached() || handed_over_)
        return false;
    std::shared_ptr<crossfade_join> join;
    if (output_places_joins_ && written_format_) {
        // The point counted in bytes of the output's stream, from what it has taken and what it still holds.
        update_position();
        const auto frames =
            std::llround(timeline_.seconds_to_crossfade(cross_ms_ / -1000.0) * written_format_->samplerate);
        const std::int64_t point = written_bytes_ - latency_ + frames * written_format_->frame_size();
        join = std::make_shared<crossfade_join>(*output_, *written_format_, point);
    }
    const std::optional<list_info> next = ask_for_next_track();
    if (!next || !session_.hand_over(*next, join))
        return false;
    offered_join_ = std::move(join);
    return true;
}

// Asking moves the player on, which a session that it has stopped must not do.
std::optional<list_info> session_loop::ask_for_next_track() {
    if (!control_.is_playing())
        return std::nullopt;
    std::optional<list_info> next = session_.owner() ? session_.owner()->get_next(true, session_.core()) : std::nullopt;
    callbacks_.report(&play_callback::on_next_track, track_, next ? &*next : nullptr);
    return next;
}

session_loop::state session_loop::wind_down(state reason) {
    const bool has_played = output_ && timeline_.has_sounded();
    if (!control_.is_playing())
        return has_played && begin_stopping() ? drain(true) : state::done;
    if (reason == state::handed_over && source_.is_open()) {
        handed_over_ = true;
        return state::playing;
    }

    // The last track stays open while it plays out, since the listener may still seek in it.
    if (reason != state::out_of_tracks || !control_.can_seek())
        source_.close();
    // A successor has begun, and what this one holds fades beneath it. Out of tracks, the end has faded out already.
    if (reason == state::handed_over)
        fade_out_queue();
    return drain(false);
}

// True when what the output holds is still to be heard. A stop plays out only the fade that it asks for, but for the
// forced crossfade, whose outgoing track plays out beneath the next one.
bool session_loop::begin_stopping() {
    source_.close();
    effects_.end_track();
    fade_out_queue();
    if (output_.is_halted())
        return false;
    if (options_.forces_crossfade() && (track_options_.fade_ms > 0 || control_.reason() == stop_reason::replaced))
        return true;
    return cross_ms_ < 0 && track_options_.fade_ms > 0;
}

// An output fades from what it plays now over the length that it is given: given more than it holds, it would still
// be sounding when its queue runs out, and stop with a click. The listeners' copy fades alike.
void session_loop::fade_out_queue() {
    int length_ms = track_options_.fade_ms;
    if (length_ms > 0 && written_format_) {
        const std::int64_t queued_ms =
            std::int64_t(output_->get_latency()) * 1000 / written_format_->bytes_per_second();
        length_ms = int(std::clamp<std::int64_t>(queued_ms, 1, length_ms));
    }
    tap_.fade_out(length_ms);
    if (written_format_)
        heard_.fade_out(length_ms, output_->get_latency());
    output_->fade_out(length_ms);
}

session_loop::state session_loop::drain(bool stopping) {
    while (!control_.is_aborted()) {
        if (!stopping) {
            if (!control_.is_playing())
                return state::stopped;
            if (source_.is_open() && control_.has_seek_request())
                return state::playing;
        }
        // Until its last sample, what plays out is heard, and it pauses and takes the levels as the rest does.
        apply_controls();
        if (!output_.is_paused() && output_->is_drained())
            break;
        report_while_draining();
        control_.sleep(output_.is_paused() ? paused_poll_ms : poll_ms);
        utility::message_pump(); // some outputs have windows on this thread
    }
    if (control_.is_playing())
        announce_remaining_tracks();
    return state::done;
}

void session_loop::report_while_draining() {
    if (!source_.is_open())
        control_.take_seek_request();
    if (!update_position())
        return;
    if (tap_.is_audio_due())
        report_status();
    report_played_audio();
}

// The last track may have been shorter than the time between two looks at the output.
void session_loop::announce_remaining_tracks() {
    timeline_.set_unheard(0);
    announce_tracks();
}
