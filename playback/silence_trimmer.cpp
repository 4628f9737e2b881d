/*
 * Feeds a track's blocks to its detector and returns what the detector has cleared, or the
 * caller's own data when there is no detector. start_track() only notes the track; the first
 * process() after it builds the detector, once the format is known. After end_of_stream(), calls
 * with an empty block fetch the rest. The list of instances lets one switch reach them all.
 */
#include "playback/silence_trimmer.h"

#include "common/core/core.h"

#include <utility>

namespace {

// Guards both the list and the flag. Holding it throughout set_all_enabled() keeps an instance
// from being destroyed while it is being switched.
critsec instances_lock;
std::vector<silence_trimmer*> instances;
bool all_enabled = false;

} // namespace

void silence_trimmer::set_all_enabled(bool enabled) {
    auto_sync guard(instances_lock);
    all_enabled = enabled;
    for (silence_trimmer* instance : instances)
        instance->set_enabled(enabled);
}

silence_trimmer::silence_trimmer() {
    // Reading the flag and joining the list under one lock leaves no moment at which a switch
    // could miss this instance.
    auto_sync guard(instances_lock);
    enabled_ = all_enabled;
    instances.push_back(this);
}

silence_trimmer::~silence_trimmer() {
    auto_sync guard(instances_lock);
    std::erase(instances, this);
}

void* silence_trimmer::process(const audio_format& format, void* data, int bytes, int& out_bytes) {
    if (auto track = std::exchange(new_track_, std::nullopt))
        create_detector(*track, format);
    // The detector is dropped here, on the session's thread, because set_enabled() may run on
    // another while the detector is in use. Switching on again takes effect with the next track.
    if (!enabled_)
        detector_.reset();
    if (!detector_) {
        out_bytes = bytes;
        return data;
    }

    const audio_block block = block_at(data, bytes);
    if (!block.empty())
        detector_->feed(format, block);
    if (block.size() > out_buffer_.size())
        out_buffer_.resize(block.size());
    // The room offered is that of the largest block so far, not of this one, so an empty block can
    // still draw cleared audio.
    const audio_block cleared =
        detector_->take(audio_block(out_buffer_).first(whole_frames(format, out_buffer_.size())));
    out_bytes = size_of(cleared);
    return cleared.data();
}

void silence_trimmer::create_detector(const new_track& track, const audio_format& format) {
    silence_settings settings;
    if (const auto playback = first_component<playback_settings>())
        playback->get_remove_silence(settings.enabled, settings.method, settings.window_ms, settings.threshold_db,
                                     settings.length_ms);
    detector_ = silence_detector::create(settings, format, track.duration);
    if (detector_ && track.seek_position)
        detector_->seek(*track.seek_position);
    out_buffer_.clear();
}

void silence_trimmer::reset() {
    if (detector_)
        detector_->drop_audio();
}

void silence_trimmer::start_track(double duration) {
    new_track_ = new_track{duration};
    detector_.reset();
}

void silence_trimmer::seek(double position) {
    // Before the first block there is no detector to tell, so the position waits for
    // create_detector().
    if (new_track_)
        new_track_->seek_position = position;
    if (detector_)
        detector_->seek(position);
}

void silence_trimmer::end_of_stream() {
    if (detector_)
        detector_->end_of_stream();
}
