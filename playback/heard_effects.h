// ReplayGain, the equalizer and the DSP manager's filters that are heard at once (`heard_dsp_filter`), the effects
// whose changes the listener expects to hear at once, in that order. They are applied to
// each block as it goes to the output, after every other effect and fade, and the audio that the output may still hold
// is kept as it was before them, so that a change renders it again and the output puts it in place of what it has not
// played yet. A track that plays out beneath its successor hears the change as the successor does. Belongs to the
// session's thread; the effects themselves are shared by the main player's sessions, under the chain's lock.
#pragma once

#include "contracts/dsp_manager.h"
#include "contracts/equalizer.h"
#include "contracts/list_info.h"
#include "contracts/output.h"
#include "contracts/replaygain_applier.h"
#include "playback/audio_block.h"

#include <array>
#include <optional>
#include <vector>

class heard_effects {
public:
    explicit heard_effects(bool main_player);

    // What to write for `block` of `track`; the same until all of it is written.
    audio_block prepare(const list_info& track, const audio_format& format, audio_block block);
    // So much of the prepared block went to the output.
    void written(int bytes);
    // Renders again what `out` holds once the effects have changed, and answers what was put in its place.
    audio_block follow_changes(output& out);
    // The output fades what it holds over `length_ms`, and so does the copy.
    void fade_out(int length_ms, int queued_bytes);
    // The output holds nothing that was written before.
    void forget();

private:
    struct gains {
        double track = 0;
        double album = 0;
        bool operator==(const gains&) const = default;
    };
    // Where the audio of a track begins in `held_`.
    struct stretch {
        size_t start;
        gains of;
    };
    struct settings {
        bool equalizer_on = false;
        std::array<double, equalizer_value_count> bands{};
        replaygain_mode mode = replaygain_mode::off;
        double preamp = 0;
        unsigned dsp_revision = 0;
        bool operator==(const settings&) const = default;
    };

    bool has_effects() const { return replaygain_ || equalizer_ || dsp_manager_; }
    settings current() const;
    void render(const gains& of, audio_block block);
    void render_held(size_t from, audio_block into);
    void keep_only(size_t bytes);

    component_ptr<replaygain_applier> replaygain_;
    component_ptr<equalizer> equalizer_;
    component_ptr<dsp_manager> dsp_manager_;
    std::optional<settings> applied_;
    list_info gain_record_;

    audio_format format_;
    // The newest audio written, as it was before these effects.
    std::vector<std::byte> held_;
    std::vector<stretch> stretches_;
    std::vector<std::byte> prepared_in_, prepared_out_;
    size_t prepared_taken_ = 0;
    gains prepared_gains_;
    std::vector<std::byte> rendered_;
};
