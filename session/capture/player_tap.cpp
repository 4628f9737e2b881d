/*
 * Brings what each playback session plays into the engine's mix as 16-bit stereo at the mix rate.
 * on_audio gives a session its FIFO with the first block, then converts the layout, resamples
 * where the rate differs and writes. A pause drops the FIFO only, and the next block makes a new
 * one; a stop drops the converters and the track as well. The engine lock guards the FIFO and
 * track maps, while converters and resamplers have a lock each.
 */
#include "session/capture/player_tap.h"

#include "common/audio/dsp.h"
#include "common/audio/sample_type.h"
#include "common/core/core.h"
#include "contracts/session_manager.h"
#include "session/session_control.h"
#include "session/session_engine.h"
#include "session/session_settings.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cwctype>

namespace {

bool same_layout(const audio_format& first, const audio_format& second) {
    return first.type == second.type && first.channels == second.channels && first.samplerate == second.samplerate &&
           first.bits == second.bits;
}

bool mini_player_linked() {
    const auto manager = first_component<session_manager>();
    return manager && manager->is_mini_player_linked();
}

// The name is compared without regard to case; the result is empty when no component matches.
component_ptr<resampler> find_fir_resampler() {
    return find_component<resampler>([](resampler& candidate) { return _wcsicmp(candidate.get_name(), L"FIR") == 0; });
}

} // namespace

void player_tap::mono_to_stereo(const audio_format& format, const void* data, int bytes,
                                std::vector<std::int16_t>& stereo) {
    const int index = sample_index_of(format);
    const int count = bytes / sample_size(index);
    // This scratch block is shared by all sessions; on_audio holds converter_lock_ around the
    // call.
    mono_block_.resize(count);
    dsp::read_audio_chunk(index, data, mono_block_.data(), count * sample_size(index));
    // Integers keep their magnitude; floats run from -1 to 1.
    const float scale = format.type == audio_format::ieee_float ? 32767.0f : std::ldexp(1.0f, 16 - format.bits);
    stereo.resize(count * 2);
    for (int sample = 0; sample < count; ++sample) {
        // Rounded, then limited before the cast: a float of 1.5 would be about 49150 and becomes
        // 32767. A 24-bit value of 256000 is scaled by 1/256 to 1000.
        const float value = std::clamp(std::nearbyint(mono_block_[sample] * scale), -32768.0f, 32767.0f);
        stereo[sample * 2] = stereo[sample * 2 + 1] = static_cast<std::int16_t>(value);
    }
}

play_manager* player_tap::get_player() {
    return core::get_player(main_);
}

bool player_tap::wanted() const {
    // The main tap needs no link; another tap counts only while the mini player is linked.
    return engine.running && engine.capture_method != 1 && (main_ || mini_player_linked());
}

std::wstring player_tap::title_of(const playback_thread* session) {
    // Held through the formatting too, because that reads the track inside the map. An unknown
    // session gives an empty title.
    auto_sync hold(engine.lock);
    const auto found = tracks_.find(session);
    return found == tracks_.end()
               ? std::wstring()
               : core::title_format(settings.get(&session_settings::cast_title).c_str(), &found->second);
}

void player_tap::on_track_start(const playback_thread* session, const list_info& track, bool track_changed) {
    const bool casting = engine.running && sessions().get_kind() == session_kind::cast && track_changed;
    if (main_) {
        const std::wstring title = core::title_format(settings.get(&session_settings::cast_title).c_str(), &track);
        {
            auto_sync hold(engine.lock);
            engine.current_title = title;
        }
        if (casting)
            sessions().send_title(title.c_str());
    }
    {
        auto_sync hold(engine.lock);
        // Replaces the session's earlier track, so title_of gives the new one from here on.
        tracks_.insert_or_assign(session, track);
    }
    // Comes after the track is stored, as title_of reads it from the map.
    if (!main_ && casting && mini_player_linked())
        sessions().send_title(title_of(session).c_str());
}

void player_tap::remove_fifo_of(const playback_thread* session) {
    auto_sync hold(engine.lock);
    // A session without a FIFO is passed over, so repeated calls do no harm. Map entry and FIFO go
    // under one lock, which leaves no pointer to a removed FIFO in the map.
    if (const auto found = fifos_.find(session); found != fifos_.end()) {
        remove_fifo(found->second);
        fifos_.erase(found);
    }
}

void player_tap::release_converters(const playback_thread* session) {
    {
        // The two locks are taken one after the other and never together, so their order cannot
        // cause a deadlock.
        auto_sync hold(converter_lock_);
        converters_.erase(session);
        stereo_blocks_.erase(session);
    }
    auto_sync hold(resampler_lock_);
    resamplers_.erase(session);
}

void player_tap::on_track_stop(const playback_thread* session, const list_info&, stop_reason) {
    release_converters(session);
    remove_fifo_of(session);
    auto_sync hold(engine.lock);
    tracks_.erase(session);
}

void player_tap::on_pause(const playback_thread* session, bool paused) {
    if (paused)
        remove_fifo_of(session);
}

void player_tap::on_audio(const playback_thread* session, const audio_format& format, const void* data, int bytes,
                          int) {
    if (engine.paused)
        return;
    // Once the tap is no longer wanted, the session's next block clears what it held and is itself
    // dropped.
    if (!wanted()) {
        remove_fifo_of(session);
        release_converters(session);
        return;
    }
    sync_chunk* fifo = nullptr;
    bool new_fifo = false;
    {
        auto_sync hold(engine.lock);
        // Looking up a new session inserts a null pointer, which marks its first block.
        auto& entry = fifos_[session];
        if (!entry) {
            entry = add_fifo();
            new_fifo = true;
        }
        fifo = entry;
    }
    // Sent after the engine lock is released, when the session's audio joins a broadcast, which
    // includes its return after a pause.
    if (new_fifo && sessions().get_kind() == session_kind::cast)
        sessions().send_title(title_of(session).c_str());

    // Keeps the source's rate: this step changes channels and sample type, the resampler below the
    // rate.
    audio_format stereo(2, format.samplerate, 16);
    {
        auto_sync hold(converter_lock_);
        if (same_layout(format, stereo)) {
            // The data passes unchanged, and a converter left from an earlier format is dropped.
            converters_.erase(session);
        } else if (format.channels == 1 && sample_index_of(format) != sample_none) {
            // The converter would treat mono as a centre speaker, 3 dB down on each side; the speakers get it whole.
            converters_.erase(session);
            // Each session has its own block, since `data` goes on pointing into it after the lock
            // is released.
            auto& block = stereo_blocks_[session];
            mono_to_stereo(format, data, bytes, block);
            data = block.data();
            bytes = static_cast<int>(block.size() * sizeof(std::int16_t));
        } else {
            auto& converter = converters_[session];
            bool fresh = false;
            if (!converter) {
                converter = first_component<format_converter>();
                fresh = true;
            }
            if (!converter)
                return;
            // Configured again only when the input layout changes, not for each block.
            if (fresh || !same_layout(*converter->get_in_format(), format))
                converter->configure(&format, &stereo);
            data = converter->process(data, bytes, &bytes);
        }
    }
    // A converter may give nothing out for a block; there is then nothing to resample or write.
    if (!data || bytes <= 0)
        return;
    {
        auto_sync hold(resampler_lock_);
        if (stereo.samplerate == mix_format.samplerate) {
            resamplers_.erase(session);
        } else {
            auto& converter = resamplers_[session];
            if (!converter) {
                converter = find_fir_resampler();
                if (converter)
                    converter->configure(mix_format.samplerate, 0, 2048);
            }
            if (converter) {
                audio_format out = mix_format;
                data = converter->process(data, bytes, &bytes, &stereo, &out);
            }
        }
        // Written while the lock is held, because `data` may point into the resampler's own
        // output, which release_converters could otherwise free.
        if (data && bytes > 0)
            fifo->write(data, bytes);
    }
}
