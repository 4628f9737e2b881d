// The work of a session's thread: decode a block, process it, write it, report, and at the end of a track go on to the
// next. No step waits for the output, so commands are seen between any two writes.
//
// session_loop.cpp plays a track; session_transitions.cpp leaves it.
#pragma once

#include "playback/audio_tap.h"
#include "playback/crossfade_join.h"
#include "playback/effect_chain.h"
#include "playback/gain.h"
#include "playback/heard_effects.h"
#include "playback/output_port.h"
#include "playback/playback_thread.h"
#include "playback/track_source.h"
#include "playback/track_timeline.h"

class session_loop {
public:
    session_loop(playback_thread& session, list_info first_track, std::shared_ptr<crossfade_join> join);
    void run();

private:
    enum class state { playing, out_of_tracks, handed_over, stopped, failed, done };

    static constexpr int poll_ms = 10;
    static constexpr int paused_poll_ms = 100;

    state play_step();
    state open_track();
    state reopen_heard_track();
    state fail(play_error error);
    void apply_controls();
    void seek(double position);
    state decode_block();
    state play_block(audio_block block);
    bool holds_tail() const { return track_options_.fade_ms > 0 && !ending_; }
    // Under a crossfade the fade begins no earlier than the successor enters.
    int tail_ms() const {
        return cross_ms_ < 0 ? std::min(track_options_.fade_ms, -cross_ms_) : track_options_.fade_ms;
    }
    audio_block keep_tail(audio_block processed);
    state release_tail();
    state write_block();
    std::optional<int> silence_before_join();
    state write_silence_before_join(int bytes);
    state wait_for_old_format();
    void wait_for_room();
    int ms_to_crossfade_lookout(int longest_ms) const;
    bool update_position();
    void announce_tracks();
    // Tells the player what the listener is on.
    void reach(const list_info& track);
    void report_status();
    void report_played_audio();

    state after_last_block();
    state play_gap();
    state switch_track();
    state await_crossfade();
    bool is_crossfade_due() const;
    double seconds_to_handover() const;
    bool start_crossfade();
    std::optional<list_info> ask_for_next_track();
    state wind_down(state reason);
    bool begin_stopping();
    state drain(bool stopping);
    void fade_out_queue();
    void report_while_draining();
    void announce_remaining_tracks();

    playback_thread& session_;
    session_commands& control_;
    const bool main_player_;
    const session_options options_;
    const callback_list callbacks_;

    output_port output_;
    effect_chain effects_;
    heard_effects heard_;
    track_source source_;
    track_timeline timeline_;
    audio_tap tap_{callbacks_};

    list_info track_; // the one being decoded
    track_options track_options_;
    int cross_ms_ = 0;
    // A track that has handed over to its successor plays on beneath it to its end, where its own fade ends.
    bool handed_over_ = false;
    fade_in_ramp track_fade_;
    fade_in_ramp seek_fade_;
    audio_block unwritten_;
    audio_format unwritten_format_;
    std::optional<audio_format> written_format_;
    // With fades on, the newest `tail_ms` of a track's processed audio waits here until the end of the track's data
    // shows that it is the last of the track, and then fades out. `unwritten_` may lie in `staging_`.
    std::vector<std::byte> tail_;
    audio_format tail_format_;
    std::vector<std::byte> staging_;

    // What the output has taken since it was last opened or flushed, counted as its played bytes are.
    std::int64_t written_bytes_ = 0;
    int latency_ = 0; // as last read
    // The successor starts this long before the crossfade point, where the output can tell where its stream is.
    static constexpr double join_lead_seconds = 0.3;
    bool output_places_joins_ = false;
    std::shared_ptr<crossfade_join> offered_join_; // to the successor
    std::shared_ptr<crossfade_join> join_;         // from the predecessor, until the first sample is placed
    std::int64_t first_sample_bytes_ = -1;         // where it was placed, until it is heard
    std::vector<std::byte> join_silence_;

    // Exists from the end of a track's data until a seek or the next track.
    struct ending {
        std::int64_t gap_bytes = 0;
        double position = 0;
        int ms_without_progress = 0;
    };
    std::optional<ending> ending_;
};
