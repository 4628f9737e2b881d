// The real player and engine, with a decoder of raw 16-bit stereo. A program includes this once, and has
// test_program_components among its plug-ins.
#pragma once

#include "common/core/core.h"
#include "contracts/input.h"
#include "contracts/play_callback.h"
#include "contracts/play_manager.h"
#include "contracts/playback_settings.h"
#include "contracts/playlist.h"
#include "contracts/stream.h"
#include "tests/kit/audio.h"
#include "tests/kit/files.h"
#include "tests/kit/wait.h"

#include <atomic>
#include <mutex>
#include <stdexcept>
#include <vector>

class raw_input : public created_component<input> {
public:
    // Keeps the pointer without owning it, so the stream must outlive its use here. A null source
    // makes the result false.
    bool open(stream* source, const list_info*, int, int) override { return (source_ = source); }
    void close() override {}
    void seek(double) override {}
    // The length in seconds is the whole size of the stream over the bytes per second, since raw
    // data has no header to subtract.
    format_info* get_format(format_info* format) override {
        *format = {audio_format(), double(source_->get_size()) / audio_format().bytes_per_second()};
        return format;
    }
    // Turns a read of 0 bytes into -1, so the end of the data and a failed read look the same to
    // the caller.
    int read(void* buffer, int bytes) override {
        const int got = source_->read(buffer, bytes);
        return got > 0 ? got : -1;
    }
    double get_position() override { return double(source_->tell()) / audio_format().bytes_per_second(); }
    bool is_buffering() override { return false; }
    bool can_seek() override { return false; }
    bool accepts_content_type(const wchar_t*) override { return false; }
    // Falls back to the stream's own path when the given one is null or empty. The comparison is
    // case-sensitive, so ".RAW" is refused.
    bool accepts_file(stream* source, const wchar_t* path) override {
        return std::wstring_view(path && *path ? path : source->path).ends_with(L".raw");
    }

private:
    stream* source_ = nullptr;
};

struct session_watcher : static_component<play_callback> {
    play_manager* get_player() override { return core::get_player(true); }
    void on_error(const playback_thread*, play_error code) override { error = int(code); }
    // Sets the path and the flag under one lock, so that has_stopped() never pairs a new flag with
    // an old path.
    void on_track_stop(const playback_thread*, const list_info& track, stop_reason) override {
        std::lock_guard lock(mutex);
        last_stopped = track.path;
        stopped = true;
    }
    // Every track of a list sets the flag when it stops, so the path tells which one it was.
    bool has_stopped(const std::wstring& path) {
        std::lock_guard lock(mutex);
        return stopped && last_stopped == path;
    }

    std::atomic<int> error = -1;
    // Atomic because play_through() reads it without the lock.
    std::atomic<bool> stopped = false;
    std::mutex mutex;
    std::wstring last_stopped;
};

inline session_watcher watcher;
inline factory_component_registrar<raw_input> raw_input_record;
// Registers the address of the shared watcher, so the functions below read the same object that
// the callbacks write.
inline pointer_component_registrar<session_watcher> watcher_record(&watcher);

// Plays until the session ends by itself, and answers its error code, or -1.
inline int play_through(const wchar_t* output_name, const kit::sound& sound) {
    list_info track;
    track.path = kit::unique_temp_path(L"raw");
    kit::write_file(track.path, kit::to_pcm(sound));
    first_component<playback_settings>()->set_output(output_name);
    // Cleared before play(), or the stop of an earlier session would end the wait at once.
    watcher.error = -1;
    watcher.stopped = false;
    core::get_player(true)->play(track);
    // The limit is the length of the sound plus the usual patience: 2 s of sound gives 2000 ms and
    // patience_ms on top.
    if (!kit::wait_until([] { return watcher.stopped.load(); }, int(sound.seconds() * 1000) + kit::patience_ms))
        throw std::runtime_error("the session does not end");
    return watcher.error;
}

// Plays the files as one playlist until the session of the last one ends, and answers the error code, or -1.
inline int play_list(const wchar_t* output_name, const std::vector<std::wstring>& paths, double seconds) {
    first_component<playback_settings>()->set_output(output_name);
    play_manager* player = core::get_player(true);
    playlist* list = player->add_playlist(L"시험", true);
    for (const std::wstring& path : paths)
        list->add(path.c_str());
    player->set_playing_playlist(list->get_id());
    watcher.error = -1;
    watcher.stopped = false;
    player->play(*list->entry_at(0));
    // Needs at least one path, and the last one must not occur earlier in the list, or the wait
    // would end at its first stop.
    const std::wstring last = list->entry_at(list->count() - 1)->path;
    if (!kit::wait_until([&] { return watcher.has_stopped(last); }, int(seconds * 1000) + kit::patience_ms))
        throw std::runtime_error("the session does not end");
    // An error from an earlier track is still reported here, unless a later one replaced it.
    return watcher.error;
}
