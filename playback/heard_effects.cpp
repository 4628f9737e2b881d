/*
 * Applies the last effects to each block on its way to the output, and renders queued audio again
 * when their settings change. `prepare` renders a copy of the block, and `written` moves the
 * untouched bytes of what the output took into `held_`. `follow_changes` compares the settings
 * with those last applied and, on a change, replaces the queued audio from `held_`. `stretches_`
 * marks where the gains change in it. For this to hold, each write has to be reported before the
 * next block is prepared.
 */
#include "playback/heard_effects.h"

#include "common/core/core.h"
#include "common/core/critsec.h"
#include "playback/effect_chain.h"
#include "playback/gain.h"

#include <algorithm>

namespace {

// The filters of the equalizer settle within this much audio before what is rendered again, so that no click marks
// where the new rendering begins.
constexpr int settling_ms = 200;
// Audio beyond what the output holds is let go in steps of this much, not at every write.
constexpr int letting_go_ms = 1000;

} // namespace

// For other players the pointers stay empty, so `has_effects` is false and blocks pass through
// without being kept.
heard_effects::heard_effects(bool main_player) {
    if (!main_player)
        return;
    replaygain_ = first_component<replaygain_applier>();
    equalizer_ = first_component<equalizer>();
    dsp_manager_ = first_component<dsp_manager>();
}

// A snapshot by value, so that later changes show up in a comparison. A missing component leaves
// its defaults, which compare equal each time.
heard_effects::settings heard_effects::current() const {
    settings now;
    if (equalizer_) {
        now.equalizer_on = equalizer_->is_enabled();
        const double* values = nullptr;
        equalizer_->get_bands(&values);
        if (values)
            std::copy_n(values, now.bands.size(), now.bands.begin());
    }
    if (replaygain_) {
        now.mode = replaygain_->get_mode();
        now.preamp = replaygain_->get_preamp();
    }
    if (dsp_manager_)
        now.dsp_revision = dsp_manager_->heard_revision();
    return now;
}

audio_block heard_effects::prepare(const list_info& track, const audio_format& format, audio_block block) {
    if (!has_effects())
        return block;
    // After a partial write the caller offers the rest again, recognised by its size and format.
    // Of 4000 bytes with 1000 taken, an offer of 3000 gets the rendered bytes from 1000 on,
    // without running the filters twice over the same audio.
    const size_t left = prepared_in_.size() - prepared_taken_;
    if (left > 0 && left == block.size() && format == format_)
        return audio_block(prepared_out_).subspan(prepared_taken_);

    // What is held in the old format can't be rendered or measured in the new one.
    if (format != format_) {
        forget();
        format_ = format;
    }
    // Set here only the first time. Refreshing it at each block would hide a change from
    // `follow_changes`, and the queued audio would keep the old sound.
    if (!applied_)
        applied_ = current();
    prepared_in_.assign(block.begin(), block.end());
    prepared_out_ = prepared_in_;
    prepared_taken_ = 0;
    prepared_gains_ = {track.track_gain, track.album_gain};
    render(prepared_gains_, prepared_out_);
    return prepared_out_;
}

void heard_effects::written(int bytes) {
    if (!has_effects() || bytes <= 0)
        return;
    const auto taken = std::min(size_t(bytes), prepared_in_.size() - prepared_taken_);
    // A stretch begins only where the gains differ, so tracks with equal gains share one. Its
    // start is the size of `held_` before the new bytes are added.
    if (stretches_.empty() || stretches_.back().of != prepared_gains_)
        stretches_.push_back({held_.size(), prepared_gains_});
    const auto from = prepared_in_.begin() + std::ptrdiff_t(prepared_taken_);
    held_.insert(held_.end(), from, from + std::ptrdiff_t(taken));
    prepared_taken_ += taken;
}

audio_block heard_effects::follow_changes(output& out) {
    if (!has_effects())
        return {};
    const int frame = std::max(format_.frame_size(), 1);
    // Rounded down to whole frames, so that the window can't begin inside one: 1003 bytes at 4 a
    // frame count as 1000.
    const size_t queued = size_t(std::max(out.get_latency(), 0) / frame * frame);
    const size_t settling = size_t(bytes_in_ms(format_, settling_ms));
    if (held_.size() > queued + settling + size_t(bytes_in_ms(format_, letting_go_ms)))
        keep_only(queued + settling);

    const settings now = current();
    if (!applied_ || *applied_ == now)
        return {};
    applied_ = now;

    // With 100000 bytes held, 30000 queued and 35280 for settling, rendering starts at 34720 and
    // only the last 30000 bytes go to the output. With 40000 held it starts at 0, leaving 10000 to
    // settle in.
    const size_t window = std::min(held_.size(), queued);
    const size_t from = held_.size() - window - std::min(held_.size() - window, settling);
    rendered_.resize(held_.size() - from);
    render_held(from, rendered_);
    if (window > 0)
        out.rewrite(rendered_.data() + (rendered_.size() - window), int(window));

    // What is prepared and not yet written follows on from there.
    std::copy(prepared_in_.begin() + std::ptrdiff_t(prepared_taken_), prepared_in_.end(),
              prepared_out_.begin() + std::ptrdiff_t(prepared_taken_));
    render(prepared_gains_, audio_block(prepared_out_).subspan(prepared_taken_));
    return audio_block(rendered_).last(window);
}

// Without the fade in `held_`, a later change of settings would put the audio back at full level.
void heard_effects::fade_out(int length_ms, int queued_bytes) {
    const int frame = std::max(format_.frame_size(), 1);
    const size_t queued = std::min(held_.size(), size_t(std::max(queued_bytes, 0) / frame * frame));
    if (queued > 0 && length_ms > 0)
        fade_to_silence(format_, audio_block(held_).last(queued), length_ms);
}

// `applied_` stays, so a change of settings is still noticed afterwards.
void heard_effects::forget() {
    held_.clear();
    stretches_.clear();
    prepared_in_.clear();
    prepared_out_.clear();
    prepared_taken_ = 0;
}

void heard_effects::render(const gains& of, audio_block block) {
    if (block.empty())
        return;
    auto_sync guard(main_effects_lock());
    if (replaygain_) {
        gain_record_.track_gain = of.track;
        gain_record_.album_gain = of.album;
        replaygain_->apply(gain_record_, format_, block.data(), size_of(block));
    }
    if (equalizer_)
        equalizer_->process(block.data(), size_of(block), &format_);
    if (dsp_manager_)
        dsp_manager_->process_heard(block.data(), size_of(block), &format_);
}

// Renders `held_` from `from` on into `into`, each track's audio with its own gain.
void heard_effects::render_held(size_t from, audio_block into) {
    std::copy(held_.begin() + std::ptrdiff_t(from), held_.end(), into.begin());
    for (size_t index = 0; index < stretches_.size(); ++index) {
        // With stretches at 0 and 6000, `from` at 4000 and 10000 bytes held, the first fills 0 to
        // 2000 of `into` and the second 2000 to 6000. A stretch that ends before `from` is
        // skipped.
        const size_t start = std::max(stretches_[index].start, from);
        const size_t end = index + 1 < stretches_.size() ? stretches_[index + 1].start : held_.size();
        if (end > start)
            render(stretches_[index].of, into.subspan(start - from, end - start));
    }
}

// Keeping 6000 of 10000 bytes drops 4000: starts at 0, 3000 and 7000 become 0, 0 and 3000, and the
// first stretch goes.
void heard_effects::keep_only(size_t bytes) {
    const size_t dropped = held_.size() - std::min(bytes, held_.size());
    held_.erase(held_.begin(), held_.begin() + std::ptrdiff_t(dropped));
    for (stretch& each : stretches_)
        each.start = each.start > dropped ? each.start - dropped : 0;
    // Of the stretches that now start at 0, the last is the one that holds the audio there.
    while (stretches_.size() > 1 && stretches_[1].start == 0)
        stretches_.erase(stretches_.begin());
}
