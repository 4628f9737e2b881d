// The effects between a session's decoder and its output, in their fixed order, but for ReplayGain, the equalizer and
// the DSP manager's filters that are heard at once, which come last (heard_effects.h). A missing one is skipped; the
// mini player has none. Belongs to the session's thread.
#pragma once

#include "common/core/critsec.h"
#include "contracts/chain_hook_1.h"
#include "contracts/chain_hook_2.h"
#include "contracts/dsp_manager.h"
#include "contracts/headphone.h"
#include "contracts/multichannel.h"
#include "contracts/silence_remover.h"
#include "playback/audio_block.h"

#include <vector>

// Held while the main player's effects run: they answer in buffers that their next call reuses, and two sessions can
// be calling them.
critsec& main_effects_lock();

class effect_chain {
public:
    explicit effect_chain(bool main_player);

    void start_track(double duration);
    void seek(double position);
    void end_track();

    // What is to be played now in place of a decoded block. `input_ended` releases the audio that is held back.
    audio_block remove_silence(const audio_format& format, audio_block decoded, bool input_ended);
    // Runs the other effects. The result is the chain's own, and valid until the next call.
    audio_block process(const audio_format& format, audio_block block);

    // The format of the latest result that held any audio.
    const audio_format& out_format() const { return out_format_; }
    // The audio that was inside the effects after the latest `process`.
    double latency_seconds() const { return latency_seconds_; }

private:
    audio_block run_source_effects(const audio_format& format, audio_block block);
    audio_block run_dsp_chain(audio_format& format, audio_block block);
    audio_block run_multichannel(audio_format& format, audio_block block);

    component_ptr<silence_remover> silence_remover_;
    component_ptr<headphone> headphone_;
    component_ptr<chain_hook_1> hook_1_;
    component_ptr<chain_hook_2> hook_2_;
    component_ptr<dsp_manager> dsp_manager_;
    component_ptr<multichannel> multichannel_;

    bool shares_effects_;
    std::vector<std::byte> result_;
    audio_format out_format_;
    double latency_seconds_ = 0;
};
