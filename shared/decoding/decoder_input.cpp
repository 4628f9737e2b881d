#include "shared/decoding/decoder_input.h"

#include "common/core/core.h"
#include "common/core/paths.h"
#include "common/core/stop_signal.h"
#include "common/core/text.h"
#include "contracts/stream_failures.h"
#include "contracts/stream_listener.h"

#include <algorithm>
#include <cmath>
#include <utility>

namespace {

// With this much received, decoding a block seldom has to wait, and so the session stays quick to stop.
constexpr int least_network_bytes = 6 * 1024;
// The times of a damaged file can be anything; within this many frames, counts of bytes cannot overflow.
constexpr std::int64_t most_frames = 1LL << 48;
// Noise holds what looks like a frame now and then, each of another format; audio comes as a run of frames alike.
constexpr int least_audio_run = 8;
// A station whose bytes have brought no audio for this long has turned into something that is no audio of its type.
constexpr auto station_silence_limit = std::chrono::seconds(5);

// A station that cannot be decoded is told as a failed connection is, in the place of the station's name.
void tell_undecodable(const stream& source) {
    for (auto listener : components<stream_listener>())
        if (listener->is_main_player() == source.main_player)
            listener->on_stream_title(stream_title_kind::station, stream_failure::cannot_decode, 0);
}

} // namespace

bool decoder_input::open(stream* source, const list_info* track, int resolution, int dither) {
    close();
    if (!source)
        return false;
    // A tag, or an input that gave the data up, may have read from the stream before.
    if (source->can_seek())
        source->seek(0, SEEK_SET);
    std::unique_ptr<decoder> opened = make_decoder(*source);
    if (!opened->open({*source, track, resolution, dither}) || !opened->has_sane_format())
        return false;
    source_ = source;
    decoder_ = std::move(opened);
    resolution_ = decoder_->resolution_for(resolution);
    delivered_format_ = queued_format();
    pending_ = pcm_queue(sample_index_of(delivered_format_), decoder_->dithers() ? dither : dither_none);
    judging_ = false;
    audio_run_ = 0;
    return true;
}

void decoder_input::close() {
    decoder_.reset();
    position_ = 0;
    frames_to_skip_ = 0;
    ended_ = false;
}

void decoder_input::seek(double seconds) {
    if (!decoder_ || !source_->can_seek() || !(seconds >= 0))
        return;
    const format_info& format = decoder_->format;
    bool past_the_end = format.duration > 0 && seconds >= format.duration;
    if (!past_the_end || decoder_->duration_is_estimate) {
        std::int64_t frame = std::llround(std::min<double>(seconds * format.samplerate, most_frames));
        std::optional<std::int64_t> resumed = decoder_->seek(frame);
        if (!resumed && !past_the_end)
            return;
        if (resumed) {
            past_the_end = false;
            frames_to_skip_ = frame - std::clamp(*resumed, -most_frames, frame);
        }
    }
    pending_.drop(pending_.size());
    position_ = past_the_end ? format.duration : seconds;
    ended_ = past_the_end;
}

format_info* decoder_input::get_format(format_info* format) {
    if (decoder_)
        *format = {delivered_format_, decoder_->format.duration, decoder_->format.bitrate};
    return format;
}

int decoder_input::read(void* buffer, int bytes) {
    if (!decoder_)
        return -1;
    int count = 0;
    // One read holds one format, which get_format then reports.
    while (fill_queue() && (count == 0 || queued_format() == delivered_format_)) {
        delivered_format_ = queued_format();
        int room = std::max(bytes - count, 0) / delivered_format_.frame_size() * delivered_format_.frame_size();
        count += int(pending_.take(static_cast<std::byte*>(buffer) + count, room));
        if (bytes - count < delivered_format_.frame_size())
            break;
    }
    position_ += double(count) / delivered_format_.bytes_per_second();
    return count == 0 && ended_ ? -1 : count;
}

bool decoder_input::accepts_content_type(const wchar_t* content_type) {
    return is_listed(content_types_, or_empty(content_type));
}

bool decoder_input::accepts_file(stream* source, const wchar_t* path) {
    return names_file_of(extensions_, source, path, content_types_.empty() ? addresses::refused : addresses::accepted);
}

// False when there is nothing to deliver: at the end, or until the network has brought more.
bool decoder_input::fill_queue() {
    while (pending_.size() == 0) {
        if (ended_ || must_wait_for_network())
            return false;
        const bool decoded = decoder_->decode(pending_) && decoder_->has_sane_format();
        ended_ = gives_up_undecodable_station(decoded) || !decoded;
        std::int64_t frame_size = ended_ ? 1 : queued_format().frame_size();
        std::int64_t unwanted = ended_ ? pending_.size() : frames_to_skip_ * frame_size;
        frames_to_skip_ -= pending_.drop(std::size_t(std::min<std::int64_t>(unwanted, pending_.size()))) / frame_size;
    }
    return true;
}

bool decoder_input::must_wait_for_network() {
    if (!is_network_address(source_->path))
        return false;
    return source_->buffering || (source_->get_buffered() < least_network_bytes && source_->start());
}

// True when a station that brought audio before brings none that decodes: the decoder gave up in the middle of the
// stream, or has searched its bytes for too long. The user hears of it, as of a connection that was lost.
bool decoder_input::gives_up_undecodable_station(bool decoded) {
    // A file of known length, even over the network, ends where its decoder ends.
    if (!is_network_address(source_->path) || source_->get_size() > 0)
        return false;
    const auto now = std::chrono::steady_clock::now();
    // The time counts from the first bytes decoded: a station fills its buffer first, and the bytes of a live one come
    // as it plays, so that may take longer than the time allowed.
    if (!std::exchange(judging_, true))
        last_audio_ = now;
    const bool continues_run = decoded && pending_.size() > 0 && queued_format() == run_format_;
    audio_run_ = continues_run ? audio_run_ + 1 : decoded && pending_.size() > 0 ? 1 : 0;
    run_format_ = queued_format();
    if (audio_run_ >= least_audio_run)
        last_audio_ = now;
    const bool gives_up = decoded ? now - last_audio_ > station_silence_limit : !source_->is_finished();
    if (gives_up && !stop_signal::is_set())
        tell_undecodable(*source_);
    return gives_up;
}

audio_format decoder_input::queued_format() const {
    audio_format format = format_for_resolution(resolution_, decoder_->format.channels, decoder_->format.samplerate);
    format.mask = decoder_->format.mask;
    return format;
}
