// The voice effects: the one process-wide chain of sound_effect components that every captured block passes through
// before the capture listeners hear it, for the session kind whose windows opened last. The record and cast kinds keep
// a chain each in the settings ("record effect2", "cast effect2"). The capture threads run blocks through the chain
// while the UI thread loads and changes it; one recursive lock, shared with the effect window and the effect finder,
// keeps the chain from changing while a block passes.
#pragma once

#include "common/core/critsec.h"
#include "contracts/audio_format.h"
#include "contracts/component.h"
#include "contracts/sound_effect.h"

#include <windows.h>

#include <cstddef>
#include <span>
#include <string>
#include <vector>

enum class effect_kind : int { none = -1, record = 0, cast = 1 };

class effect_chain {
public:
    ~effect_chain();

    // Reads the kind's stored chain, unless that kind is the one loaded last.
    void load_chain(bool is_cast);
    // The effect window for the kind loaded last, created when there is none.
    HWND open_effect_window(HWND owner);
    // Runs the block through the effects in order, each taking what the one before returned. The result is `data`
    // itself with an empty chain, else what the last effect returned; *out_bytes is its length, 0 when an effect
    // returned nothing. Hold `lock` for as long as the result is read.
    void* process(void* data, int bytes, int* out_bytes, const audio_format* format);

    // The chain becomes the effects of these names, in order: those it has keep running, the others are created; a
    // name that no effect has is left out.
    void rebuild(const std::vector<std::wstring>& names);
    // Releases every effect; the next `load_chain` reads its kind again.
    void clear();

    effect_kind kind() const { return kind_; }
    // The running effects, in order. They stay the chain's.
    std::vector<sound_effect*> effects();

    critsec lock;

private:
    effect_kind kind_ = effect_kind::none;
    std::vector<component_ptr<sound_effect>> effects_;
};

effect_chain& voice_effects();

// What a capture source calls on each block it captures: passes the block, in the source's format, through the voice
// effects and appends what comes out to `out`.
void run_voice_effects(std::span<std::byte> block, const audio_format& format, std::vector<std::byte>& out);

// What a kind keeps in the settings: every name listed in the effect window, and the ticked ones, its chain, each
// stored joined with "|"; empty names are dropped on reading.
struct voice_effect_lists {
    std::vector<std::wstring> chain;
    std::vector<std::wstring> listed;
};

voice_effect_lists stored_effects(effect_kind kind);
void store_effects(effect_kind kind, const voice_effect_lists& lists);
