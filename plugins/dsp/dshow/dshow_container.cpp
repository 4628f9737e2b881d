/*
 * Narrows each block to 16 bits, runs it through a filter graph and widens the result to the
 * sample type of the input. An object uses the shared graph if it can claim it, and otherwise a
 * private copy. Seeks and new sessions leave a thread id that `process` picks up, so a flush
 * happens between two blocks, on the thread that runs the graph.
 */
#include "plugins/dsp/dshow/dshow_container.h"

#include "common/audio/dsp.h"
#include "common/core/core.h"
#include "plugins/dsp/dshow/dshow_container_page.h"

namespace {

constexpr int highest_rate = 96000;
constexpr int most_channels = 6;

// A session reports on the thread on which it runs its effects, so that thread's next block finds the right graph.
std::atomic<DWORD> thread_to_flush = 0;

// The exchange succeeds only for the thread whose id is stored, and clears it: one request gives
// one flush, and other threads leave it standing.
bool take_flush_request() {
    DWORD own = GetCurrentThreadId();
    return thread_to_flush.compare_exchange_strong(own, 0);
}

} // namespace

config_page* dshow_container::get_config_page() {
    return &dshow_container_page::instance();
}

void* dshow_container::process(void* data, int bytes, int* out_bytes, const audio_format* in, audio_format* out) {
    const audio_format format = *in;
    const sample_index index = sample_index_of(format);
    *out = format;
    *out_bytes = data ? bytes : 0;
    if (*out_bytes <= 0)
        return nullptr;
    if (index == sample_none)
        return data;

    dshow_graph_host& host = current_host();
    if (take_flush_request())
        host.flush();
    narrowed_.clear();
    dsp::append_as_16(index, data, bytes, narrowed_);
    const std::optional<audio_format> result = host.process(narrowed_, format, filtered_);
    // `out` and `out_bytes` still describe the input here, so returning `data` passes the block
    // unchanged.
    if (!result || result->samplerate > highest_rate || result->channels > most_channels)
        return data;

    // The graph is never told the speakers, and rarely names any.
    const int mask = result->mask == 0 && result->channels == format.channels ? format.mask : result->mask;
    *out = audio_format(result->channels, result->samplerate, format.bits, format.type, mask);
    widen(index);
    *out_bytes = int(output_.size());
    return output_.empty() ? nullptr : output_.data();
}

dshow_graph_host& dshow_container::current_host() {
    // Read once, before the copy is made, so that a revision that changes meanwhile is noticed at
    // the next block.
    const unsigned revision = chain_->revision();
    if (own_revision_ != revision)
        own_host_.reset();
    own_revision_ = revision;
    // An object with a private copy does not try to claim the shared graph again until the
    // revision changes.
    if (!own_host_ && !chain_->claim(this))
        own_host_ = chain_->copy_host();
    return own_host_ ? *own_host_ : chain_->host();
}

void dshow_container::widen(sample_index index) {
    const auto count = unsigned(filtered_.size());
    scaled_.resize(count);
    // `count` covers the samples of all channels, while `output_` is sized in bytes: 1000 samples
    // of 4 bytes need 4000.
    output_.resize(count * sample_size(index));
    dsp::convert_16_to_32f(filtered_.data(), scaled_.data(), count);
    // Stretches the 16-bit range to that of the target type; for a 16-bit target the factor is 1.
    dsp::scale32(scaled_.data(), range_of(index).highest / range_of(sample_int16).highest, count);
    dsp::write_audio_chunk(index, scaled_.data(), output_.data(), int(output_.size()));
}

play_manager* dshow_container_callback::get_player() {
    return core::get_player(true);
}

void dshow_container_callback::on_track_start(const playback_thread*, const list_info&, bool track_changed) {
    if (!track_changed)
        thread_to_flush = GetCurrentThreadId();
}

void dshow_container_callback::on_seek(const playback_thread*, double) {
    thread_to_flush = GetCurrentThreadId();
}
