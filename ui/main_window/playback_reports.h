// Carries what a player's sessions and streams report, on their own threads, to that player's window. Each report is
// copied under a lock and announced by a posted message; the lock is never held while anything else is called.
#pragma once

#include "contracts/play_callback.h"
#include "contracts/play_manager.h"
#include "contracts/stream_listener.h"
#include "ui/messages.h"

#include <windows.h>

#include <atomic>
#include <map>
#include <mutex>
#include <optional>
#include <utility>
#include <vector>

// Of a session that ended by itself.
struct session_ending {
    list_info track;
    std::optional<play_error> error;
};

struct visual_block {
    audio_format format;
    std::vector<std::byte> bytes;
};

struct stream_title {
    stream_title_kind kind;
    std::wstring text;
    std::int64_t offset;
};

// A newer report replaces an older one of its kind, but endings and titles queue up.
struct pending_reports {
    std::optional<list_info> started;
    std::optional<format_info> format;
    std::optional<play_status> status;
    std::optional<visual_block> visual;
    std::optional<info_list> stream_info;
    std::vector<session_ending> endings;
    std::vector<stream_title> titles;
};

class report_box {
public:
    // Null while there is no window to hear of the reports.
    void set_window(HWND window);

    // `change` runs under the lock.
    void put(UINT message, auto change) {
        {
            const std::lock_guard guard(lock_);
            change(pending_);
        }
        announce(message);
    }

    template <class Report>
    Report take(Report pending_reports::*kind) {
        const std::lock_guard guard(lock_);
        return std::exchange(pending_.*kind, {});
    }

    // Forgets all about the track that has just been stopped, but for how its session ends.
    void discard_track_reports();
    void announce(UINT message, WPARAM wparam = 0, LPARAM lparam = 0) const;

private:
    std::atomic<HWND> window_ = nullptr;
    std::mutex lock_;
    pending_reports pending_;
};

report_box& reports_of(int player_id);

class reporting_play_callback : public static_component<play_callback> {
public:
    explicit reporting_play_callback(int player_id) : player_id_(player_id) {}

    play_manager* get_player() override;
    void on_track_start(const playback_thread* session, const list_info& track, bool) override;
    void on_track_stop(const playback_thread* session, const list_info& track, stop_reason reason) override;
    void on_error(const playback_thread* session, play_error error) override;
    void on_format(const playback_thread* session, const format_info& format) override;
    void on_status(const playback_thread* session, const play_status& status) override;
    void on_visual(const playback_thread* session, const audio_format& format, const void* data, int bytes) override;

private:
    const int player_id_;
    // The session that started a track last; one that fades out beneath it is not shown.
    std::atomic<const playback_thread*> shown_session_ = nullptr;
    std::atomic<double> posted_position_ = 0;
    std::mutex lock_;
    std::map<const playback_thread*, play_error> errors_;
};

class reporting_stream_listener : public static_component<stream_listener> {
public:
    explicit reporting_stream_listener(int player_id) : player_id_(player_id) {}

    bool is_main_player() override { return player_id_ == main_player_id; }
    void on_stream_title(stream_title_kind kind, const wchar_t* text, std::int64_t offset) override;
    void on_buffering(buffering_state state, int percent) override;
    void on_stream_info(const info_list& rows) override;

private:
    const int player_id_;
};
