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

// A station may send a title after every byte of its audio, faster than any window can show them. A song title that
// follows the last one queued by fewer bytes than this gives that one its text and keeps its offset, so that the queue
// stays short and a title is shown at most this many bytes early. Stations send titles thousands of bytes apart.
inline constexpr std::int64_t least_title_bytes = 1024;

template <class Titles>
void queue_title(Titles& titles, stream_title title) {
    auto replaces = [&](const stream_title& last) {
        const std::int64_t apart = title.offset - last.offset;
        return last.kind == stream_title_kind::song && title.kind == stream_title_kind::song &&
               (last.offset == 0) == (title.offset == 0) && apart >= 0 && apart < least_title_bytes;
    };
    if (!titles.empty() && replaces(titles.back()))
        titles.back().text = std::move(title.text);
    else
        titles.push_back(std::move(title));
}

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

    // For reports that may come in floods: while the window has still to take the earlier ones of that kind, the
    // message that announced them covers this one too.
    template <class Report>
    void put_to_waiting(UINT message, Report pending_reports::*kind, auto change) {
        bool was_waiting;
        {
            const std::lock_guard guard(lock_);
            was_waiting = is_waiting(pending_.*kind);
            change(pending_);
        }
        if (!was_waiting)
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
    template <class Report>
    static bool is_waiting(const std::optional<Report>& report) {
        return report.has_value();
    }
    template <class Report>
    static bool is_waiting(const std::vector<Report>& reports) {
        return !reports.empty();
    }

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
