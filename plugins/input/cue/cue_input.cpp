/*
 * Plays a track by opening the whole audio file with its own decoder and confining that decoder to
 * a range of frames. Opening finds the range and moves to its start; reading counts frames and
 * stops at the end. Times given to and taken from callers are relative to the track, while the
 * frame members count from the start of the audio file.
 */
#include "plugins/input/cue/cue_input.h"

#include "common/core/core.h"
#include "plugins/input/cue/cue_entry.h"
#include "shared/decoding/file_names.h"

#include <algorithm>
#include <cmath>

bool cue_input::open(stream* source, const list_info* track, int resolution, int dither) {
    close();
    auto entry = cue_entry::locate(source, track);
    if (!entry)
        return false;
    list_info audio_record{.path = entry->audio_path()};
    audio_ = core::create_stream(audio_record.path.c_str(), source->main_player);
    decoder_ = audio_ ? core::create_input(audio_.get(), &audio_record, resolution, dither) : nullptr;
    if (!decoder_)
        return false;

    decoder_->get_format(&format_);
    // This also turns away audio of duration 0, even for a track that starts at 0.
    if (entry->track.start >= format_.duration || format_.bytes_per_second() <= 0)
        return false;
    length_ = entry->length(format_.duration);
    // The format must have been read by now, as frame_at multiplies by its samplerate: 10 seconds
    // at 44,100 Hz are frame 441,000.
    first_frame_ = frame_at(entry->track.start);
    if (entry->track.end)
        end_frame_ = frame_at(*entry->track.end);
    if (first_frame_ > 0)
        go_to(first_frame_);
    return true;
}

void cue_input::close() {
    // The decoder goes first, because it was created on the stream that audio_ holds.
    decoder_.reset();
    audio_.reset();
    first_frame_ = next_frame_ = 0;
    end_frame_.reset();
}

void cue_input::seek(double seconds) {
    if (decoder_ && seconds >= 0 && seconds < length_)
        go_to(first_frame_ + frame_at(seconds));
}

format_info* cue_input::get_format(format_info* format) {
    *format = format_;
    if (decoder_)
        decoder_->get_format(format);
    // The decoder reports the duration of the whole file, so the track's replaces it last.
    format->duration = length_;
    return format;
}

int cue_input::read(void* buffer, int bytes) {
    if (!decoder_ || (end_frame_ && next_frame_ >= *end_frame_))
        return -1;
    int count = decoder_->read(buffer, bytes);
    if (count <= 0)
        return count;
    int frame_size = std::max(decoder_->get_format(&format_)->frame_size(), 1);
    // With the end at frame 1,000 and the next at 900, a block of 256 frames is cut to 100, and
    // the following call returns -1.
    std::int64_t frames = std::min<std::int64_t>(count / frame_size, end_frame_.value_or(INT64_MAX) - next_frame_);
    next_frame_ += frames;
    return int(frames * frame_size);
}

double cue_input::get_position() {
    return double(next_frame_ - first_frame_) / std::max(format_.samplerate, 1);
}

bool cue_input::accepts_file(stream* source, const wchar_t* path) {
    return names_file_of(L"cue", source, path);
}

std::int64_t cue_input::frame_at(double seconds) const {
    return std::llround(seconds * format_.samplerate);
}

void cue_input::go_to(std::int64_t frame) {
    decoder_->seek(double(frame) / format_.samplerate);
    next_frame_ = frame;
}
