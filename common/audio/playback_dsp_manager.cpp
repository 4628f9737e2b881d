/*
 * Puts one lock around a single DSP chain: each operation takes the lock, forwards to the chain
 * and lets go on return. A change to the chain thus falls between two blocks, never inside one,
 * and a slow call makes the others wait.
 */
#include "common/audio/playback_dsp_manager.h"

namespace {

// Shared by `load` and `save`, which must agree for a stored chain to be found again.
constexpr const wchar_t* settings_section = L"dsp_manager";

} // namespace

playback_dsp_manager& playback_dsp_manager::instance() {
    static playback_dsp_manager manager;
    return manager;
}

void* playback_dsp_manager::process(void* data, int bytes, int* out_bytes, const audio_format* in, audio_format* out,
                                    bool plain) {
    auto_sync locked(lock_);
    // The caller uses the result after the lock is released, so the chain gets the calling
    // thread's own buffer, which a block on another thread does not overwrite.
    return chain_.process(data, bytes, out_bytes, in, out, plain, results_.mine(), false);
}

void playback_dsp_manager::process_heard(void* data, int bytes, const audio_format* format) {
    auto_sync locked(lock_);
    chain_.process_heard(data, bytes, *format);
}

unsigned playback_dsp_manager::heard_revision() {
    auto_sync locked(lock_);
    return chain_.heard_revision();
}

void playback_dsp_manager::add(const wchar_t* name) {
    auto_sync locked(lock_);
    chain_.add(name);
}

void playback_dsp_manager::remove(const wchar_t* name) {
    auto_sync locked(lock_);
    chain_.remove(name);
}

bool playback_dsp_manager::contains(const wchar_t* name) {
    auto_sync locked(lock_);
    return chain_.contains(name);
}

void playback_dsp_manager::reset() {
    auto_sync locked(lock_);
    chain_.reset();
}

void playback_dsp_manager::start_track(double duration_s) {
    auto_sync locked(lock_);
    chain_.start_track(duration_s);
}

void playback_dsp_manager::seek(double position_s) {
    auto_sync locked(lock_);
    chain_.seek(position_s);
}

void playback_dsp_manager::end_of_stream() {
    auto_sync locked(lock_);
    chain_.end_of_stream();
}

int64_t playback_dsp_manager::get_latency() {
    auto_sync locked(lock_);
    return chain_.get_latency();
}

void playback_dsp_manager::move_up(const wchar_t* name) {
    auto_sync locked(lock_);
    chain_.move_up(name);
}

void playback_dsp_manager::move_down(const wchar_t* name) {
    auto_sync locked(lock_);
    chain_.move_down(name);
}

// Returned by value, so the caller can walk the list without the lock while the chain changes.
std::vector<std::wstring> playback_dsp_manager::names() {
    auto_sync locked(lock_);
    return chain_.names();
}

void playback_dsp_manager::load() {
    auto_sync locked(lock_);
    chain_.load(settings_section);
}

void playback_dsp_manager::save() {
    auto_sync locked(lock_);
    chain_.save(settings_section);
}

void playback_dsp_manager::clear() {
    auto_sync locked(lock_);
    chain_.clear();
}
