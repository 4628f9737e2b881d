#include "playback/session_loop.h"

#include "contracts/play_manager.h"

#include <algorithm>
#include <cmath>

session_loop::session_loop(playback_thread& session, list_info first_track, std::shared_ptr<crossfade_join> join)
    : session_(session), control_(session.control()),
      main_player_(session.owner() && session.owner()->get_id() == main_player_id), options_(main_player_),
      callbacks_(session, session.owner()), effects_(main_player_), heard_(main_player_),
      track_(std::move(first_track)), join_(std::move(join)) {}

void session_loop::run() {
    state now = state::playing;
    while (now != state::done && now != state::failed)
        now = now == state::playing ? play_step() : wind_down(now);
    if (offered_join_)
        offered_join_->withdraw();
    // Whoever hears of the end can ask the player whether anything else is playing.
    control_.publish_end();
    callbacks_.report(&play_callback::on_track_stop, track_, control_.reason());
}

session_loop::state session_loop::play_step() {
    if (!control_.is_playing())
        return state::stopped;
    const output* selected = output_ ? &*output_ : nullptr;
    if (!output_.select(options_.output_name(), control_.volume(), control_.is_muted()))
        return fail(play_error::output);
    if (&*output_ != selected) {
        if (offered_join_)
            offered_join_->withdraw();
        written_bytes_ = 0;
        output_places_joins_ = output_->get_played_bytes() >= 0;
    }
    if (!source_.is_open())
        return open_track();

    apply_controls();
    if (!output_.is_paused())
        output_.set_buffering(source_.is_buffering());
    if (output_.is_halted()) {
        control_.sleep(output_.is_paused() ? paused_poll_ms : poll_ms);
        return state::playing;
    }

    if (auto target = control_.take_seek_request()) {
        if (timeline_.heard_behind_decoder() && reopen_heard_track() != state::playing)
            return state::failed;
        seek(*target);
    }
    // Held back or waiting for room, the rest of a track is not played once its successor is due.
    if (is_crossfade_due() && start_crossfade())
        return state::handed_over;
    if (!unwritten_.empty())
        return write_block();
    return decode_block();
}

session_loop::state session_loop::open_track() {
    track_options_ = options_.for_track();
    if (auto error = source_.open(track_, main_player_, track_options_)) {
        // The player moves on from the track that failed, not from the one heard before it.
        reach(track_);
        return fail(*error);
    }

    const format_info& format = source_.format();
    track_.length = format.duration;
    control_.publish_format(format);
    control_.publish_can_seek(source_.can_seek());
    output_->start_track(format.duration);
    effects_.start_track(format.duration);
    tap_.set_visual(track_options_.visual_enabled, track_options_.visual_ms);
    track_fade_.start(track_options_.fade_ms);
    ending_.reset();
    if (join_)
        cross_ms_ = options_.cross_ms(); // the track is announced only once it is heard
    timeline_.open_track(track_, format);
    // Opening can take so long that another session has taken this one's place.
    if (control_.is_playing())
        announce_tracks();
    return state::playing;
}

// The decoder has gone on to a track that is not heard yet, which a seek in the heard one takes it back from.
session_loop::state session_loop::reopen_heard_track() {
    track_ = *timeline_.heard_behind_decoder();
    source_.close();
    if (session_.owner())
        session_.owner()->return_taken_tracks(session_.core());
    const state opened = open_track();
    track_fade_.start(0);
    return opened;
}

session_loop::state session_loop::fail(play_error error) {
    callbacks_.report(&play_callback::on_error, error);
    return state::failed;
}

void session_loop::apply_controls() {
    output_.set_levels(control_.volume(), control_.is_muted());
    tap_.rewrite(heard_.follow_changes(*output_));
    if (output_.set_paused(control_.is_paused()))
        callbacks_.report(&play_callback::on_pause, output_.is_paused());
}

void session_loop::seek(double position) {
    source_.seek(position);
    output_->seek(position, track_options_.seek_fade_ms);
    effects_.seek(position);
    heard_.forget();
    tap_.restart();
    written_bytes_ = 0;
    join_.reset();
    first_sample_bytes_ = -1;
    seek_fade_.start(track_options_.seek_fade_ms);
    unwritten_ = {};
    tail_.clear();
    ending_.reset();
    timeline_.seek(position);
    announce_tracks();
    callbacks_.report(&play_callback::on_seek, position);
}

session_loop::state session_loop::decode_block() {
    const audio_block decoded = source_.read();
    const format_info& format = source_.format();
    control_.publish_format(format);
    timeline_.revise_format(format);
    timeline_.add_decoded(seconds_in(format, size_of(decoded)));

    const audio_block block = effects_.remove_silence(format, decoded, source_.has_ended());
    if (block.empty() && source_.has_ended())
        return after_last_block();
    if (block.empty() && decoded.empty())
        control_.sleep(poll_ms);
    return play_block(block);
}

session_loop::state session_loop::play_block(audio_block block) {
    const audio_block processed = effects_.process(source_.format(), block);
    track_fade_.apply(effects_.out_format(), processed);
    seek_fade_.apply(effects_.out_format(), processed);
    unwritten_format_ = effects_.out_format();
    unwritten_ = holds_tail() ? keep_tail(processed) : processed;
    return write_block();
}

// Answers what goes to the output now. Called only once all before has been written.
audio_block session_loop::keep_tail(audio_block processed) {
    if (!tail_.empty() && !same_layout(tail_format_, unwritten_format_)) {
        // The audio before a change of format can no longer be the end of the track.
        staging_.swap(tail_);
        tail_.assign(processed.begin(), processed.end());
        std::swap(tail_format_, unwritten_format_);
        return staging_;
    }
    tail_format_ = unwritten_format_;
    staging_.assign(tail_.begin(), tail_.end());
    staging_.insert(staging_.end(), processed.begin(), processed.end());
    const auto kept = std::min<std::size_t>(staging_.size(), bytes_in_ms(tail_format_, tail_ms()));
    tail_.assign(staging_.end() - kept, staging_.end());
    return audio_block(staging_).first(staging_.size() - kept);
}

// The fade ends on the last sample of the track.
session_loop::state session_loop::release_tail() {
    staging_.swap(tail_);
    tail_.clear();
    unwritten_format_ = tail_format_;
    unwritten_ = staging_;
    fade_to_silence(unwritten_format_, unwritten_, tail_ms());
    return write_block();
}

session_loop::state session_loop::write_block() {
    if (!unwritten_.empty()) {
        // A new format reopens the device, which would cut off the end of the track before.
        if (unwritten_format_ != written_format_.value_or(unwritten_format_) && !output_->is_drained())
            return wait_for_old_format();
        if (unwritten_format_ != written_format_.value_or(unwritten_format_))
            written_bytes_ = 0; // the device opens anew
        written_format_ = unwritten_format_;
        if (join_) {
            const std::optional<int> silence = silence_before_join();
            if (!silence) {
                control_.sleep(1);
                return state::playing;
            }
            if (*silence > 0)
                return write_silence_before_join(*silence);
            join_.reset();
            first_sample_bytes_ = output_places_joins_ ? written_bytes_ : -1;
        }
        const audio_block heard = heard_.prepare(track_, unwritten_format_, unwritten_);
        const int taken = output_->write(&unwritten_format_, heard.data(), size_of(heard));
        if (taken < 0)
            return fail(play_error::output);
        written_bytes_ += taken;
        heard_.written(taken);
        tap_.add_written(unwritten_format_, heard.first(taken));
        timeline_.note_written();
        unwritten_ = unwritten_.subspan(taken);
        if (!unwritten_.empty() && taken < bytes_in_ms(unwritten_format_, 1))
            wait_for_room();
    }
    // The position moves on while a long block waits for room, since a crossfade may be due meanwhile.
    if (update_position() && unwritten_.empty()) {
        report_status();
        report_played_audio();
    }
    return state::playing;
}

session_loop::state session_loop::wait_for_old_format() {
    if (update_position() && tap_.is_audio_due()) {
        report_status();
        report_played_audio();
    }
    control_.sleep(poll_ms);
    return state::playing;
}

// In bytes of the block to be written: how much silence still has to go before it so that its first sample is heard
// at the predecessor's crossfade point. 0 once it is, or when the point has passed or the predecessor has gone; none
// while the two outputs could not be read at one moment: they are read in turn, and again where the predecessor moved
// on in between.
std::optional<int> session_loop::silence_before_join() {
    constexpr double same_moment_seconds = 0.002;
    for (int attempt = 0; attempt < 8; ++attempt) {
        const std::optional<double> before = join_->seconds_to_point();
        const int queued = output_->get_latency();
        const std::optional<double> after = join_->seconds_to_point();
        if (!before || !after)
            return 0;
        if (std::abs(*after - *before) > same_moment_seconds)
            continue;
        const double seconds = (*before + *after) / 2 - seconds_in(unwritten_format_, queued);
        const auto frames = std::llround(std::clamp(seconds, 0.0, 10.0) * unwritten_format_.samplerate);
        return int(frames) * unwritten_format_.frame_size();
    }
    return std::nullopt;
}

session_loop::state session_loop::write_silence_before_join(int bytes) {
    join_silence_.assign(size_t(bytes), std::byte{unwritten_format_.bits == 8 ? std::uint8_t(0x80) : std::uint8_t(0)});
    const int taken = output_->write(&unwritten_format_, join_silence_.data(), bytes);
    if (taken < 0)
        return fail(play_error::output);
    written_bytes_ += taken;
    if (taken < bytes)
        control_.sleep(1);
    return state::playing;
}

// Sleeps until the rest of the block should fit, but never through more than a quarter of what the output holds, nor
// past the time to look for the crossfade point.
void session_loop::wait_for_room() {
    constexpr int longest_wait_ms = 100;
    const int bytes = std::min(size_of(unwritten_), output_->get_latency() / 4);
    const int room_ms =
        std::clamp(static_cast<int>(seconds_in(unwritten_format_, bytes) * 1000) + 1, 1, longest_wait_ms);
    control_.sleep(std::min(room_ms, ms_to_crossfade_lookout(longest_wait_ms)));
}

// The heard position moves on in the output's steps (a mixing period, 20 ms under Wine), so the crossfade point can be
// reached a whole step before it is seen. Near the point the session looks every millisecond: a successor that starts
// after the next step enters as much too late.
int session_loop::ms_to_crossfade_lookout(int longest_ms) const {
    constexpr double lookout_seconds = 0.05;
    if (cross_ms_ >= 0)
        return longest_ms;
    const double seconds = seconds_to_handover() - lookout_seconds;
    return std::clamp(static_cast<int>(std::min(seconds * 1000, double(longest_ms))) + 1, 1, longest_ms);
}

// False when a seek is about to make the position wrong.
bool session_loop::update_position() {
    const int latency = latency_ = output_->get_latency();
    tap_.set_latency(latency);
    timeline_.set_unheard(seconds_in(written_format_.value_or(effects_.out_format()), latency) +
                          seconds_in(unwritten_format_, size_of(unwritten_)) +
                          (tail_.empty() ? 0 : seconds_in(tail_format_, std::ssize(tail_))) +
                          effects_.latency_seconds());
    if (control_.is_playing())
        announce_tracks();
    return control_.publish_position(timeline_.position());
}

void session_loop::announce_tracks() {
    // A crossfade's successor is heard from its placed first sample, not from the silence before it.
    if (join_ || (first_sample_bytes_ >= 0 && first_sample_bytes_ > output_->get_played_bytes()))
        return;
    first_sample_bytes_ = -1;
    while (const track_timeline::entry* started = timeline_.take_announcement()) {
        cross_ms_ = options_.cross_ms();
        control_.publish_position(timeline_.position());
        reach(started->track);
        callbacks_.report(&play_callback::on_track_start, started->track, started->follows_another);
        callbacks_.report(&play_callback::on_format, started->format);
    }
}

void session_loop::reach(const list_info& track) {
    if (session_.owner())
        session_.owner()->track_reached(track, session_.core());
}

void session_loop::report_status() {
    callbacks_.report(&play_callback::on_status, timeline_.status(effects_.out_format()));
}

void session_loop::report_played_audio() {
    tap_.report_audio(control_.volume());
    tap_.report_visual();
}
