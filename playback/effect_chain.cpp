/*
 * Passes decoded audio through a fixed series of effects, each step taking the block that the one
 * before returned. Silence removal is a step of its own; `process` then runs the headphone and
 * hook effects, the DSP manager and the multichannel step. The format travels beside the block,
 * since the last two may change it. The result is copied into the chain's own buffer before the
 * shared lock is released.
 */
#include "playback/effect_chain.h"

#include "common/core/core.h"
#include "common/core/critsec.h"

#include <optional>
#include <utility>

namespace {

// The answer need not lie where the input did or be as long, so callers go on with the returned
// block only.
template <class Effect>
audio_block run_through(Effect& effect, const audio_format& format, audio_block block) {
    int bytes = 0;
    void* data = effect.process(block.data(), size_of(block), format, bytes);
    return block_at(data, bytes);
}

} // namespace

critsec& main_effects_lock() {
    static critsec lock;
    return lock;
}

effect_chain::effect_chain(bool main_player) : shares_effects_(main_player) {
    if (!main_player)
        return;
    silence_remover_ = first_component<silence_remover>();
    headphone_ = first_component<headphone>();
    hook_1_ = first_component<chain_hook_1>();
    hook_2_ = first_component<chain_hook_2>();
    dsp_manager_ = first_component<dsp_manager>();
    multichannel_ = first_component<multichannel>();
}

void effect_chain::start_track(double duration) {
    if (silence_remover_)
        silence_remover_->start_track(duration);
    if (dsp_manager_)
        dsp_manager_->start_track(duration);
}

// `latency_seconds_` keeps its old value until the next `process`.
void effect_chain::seek(double position) {
    if (dsp_manager_)
        dsp_manager_->seek(position);
    if (silence_remover_)
        silence_remover_->seek(position);
}

void effect_chain::end_track() {
    if (dsp_manager_)
        dsp_manager_->end_of_stream();
    if (silence_remover_)
        silence_remover_->end_of_stream();
}

// The end is announced before the call to `process`, so that this same call can hand out what was
// held back. The block returned is a view of what the remover answered, not a copy.
audio_block effect_chain::remove_silence(const audio_format& format, audio_block decoded, bool input_ended) {
    if (!silence_remover_)
        return decoded;
    if (input_ended)
        silence_remover_->end_of_stream();
    int bytes = 0;
    void* data = silence_remover_->process(format, decoded.data(), size_of(decoded), bytes);
    return block_at(data, bytes);
}

audio_block effect_chain::process(const audio_format& source_format, audio_block block) {
    // Optional, so that a chain without effects never waits for the lock. It is held past the copy
    // into `result_`, because another session's call may reuse the effects' buffers.
    std::optional<auto_sync> guard;
    if (shares_effects_)
        guard.emplace(main_effects_lock());

    // Starts the sum afresh in the source format; `run_dsp_chain` adds its own share, measured in
    // the format that it puts out.
    latency_seconds_ = silence_remover_ ? seconds_in(source_format, silence_remover_->get_pending()) : 0;
    audio_format format = source_format;
    if (!block.empty())
        block = run_source_effects(format, block);
    // Both calls share `format` by reference, so the multichannel step sees what the DSP manager
    // made of it.
    block = run_multichannel(format, run_dsp_chain(format, block));
    if (block.empty() || !is_playable(format))
        return {};

    out_format_ = format;
    result_.assign(block.begin(), block.end());
    return result_;
}

audio_block effect_chain::run_source_effects(const audio_format& format, audio_block block) {
    if (headphone_ && headphone_->is_enabled())
        block = run_through(*headphone_, format, block);
    if (hook_1_)
        block = run_through(*hook_1_, format, block);
    if (hook_2_)
        block = run_through(*hook_2_, format, block);
    return block;
}

// Runs on an empty block too, which lets the filters hand out what they hold.
audio_block effect_chain::run_dsp_chain(audio_format& format, audio_block block) {
    if (!dsp_manager_)
        return block;
    // A copy, because the manager reads the input format while it writes the output format into
    // `format`.
    const audio_format in = format;
    int bytes = 0;
    std::byte nothing{}; // null would end the chain before its first filter
    void* data =
        dsp_manager_->process(block.empty() ? &nothing : block.data(), size_of(block), &bytes, &in, &format, true);
    if (is_playable(format))
        latency_seconds_ += seconds_in(format, dsp_manager_->get_latency());
    return block_at(data, bytes);
}

audio_block effect_chain::run_multichannel(audio_format& format, audio_block block) {
    if (!multichannel_ || block.empty())
        return block;
    // Emptied first, so that what is read afterwards is what the multichannel step wrote and not a
    // leftover of the input format.
    const audio_format in = std::exchange(format, audio_format());
    int bytes = 0;
    void* data = multichannel_->process(block.data(), size_of(block), &bytes, &in, &format);
    return block_at(data, bytes);
}
