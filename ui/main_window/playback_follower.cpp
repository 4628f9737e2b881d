#include "ui/main_window/playback_follower.h"

#include "common/audio/output_failure.h"
#include "common/core/core.h"
#include "common/core/text.h"
#include "contracts/stream_failures.h"
#include "ui/main_window/track_time.h"

#include <algorithm>

namespace {

// Schemes that a list may name, though no input for them comes with the player.
struct unopened_scheme {
    std::initializer_list<std::wstring_view> prefixes;
    const wchar_t* words;
};

const unopened_scheme unopened_schemes[] = {
    {{L"mms://", L"mmsh://", L"mmst://", L"mmsu://"},
     L"MMS 프로토콜을 여는 입력이 설치되어 있지 않아 이 주소를 열 수 없습니다"},
    {{L"ftp://"}, L"FTP 프로토콜을 여는 입력이 설치되어 있지 않아 이 주소를 열 수 없습니다"},
    {{L"https://"}, stream_failure::secure_address},
};

const wchar_t* words_of_unopened_scheme(std::wstring_view path) {
    for (const unopened_scheme& scheme : unopened_schemes)
        if (std::ranges::any_of(scheme.prefixes,
                                [&](std::wstring_view prefix) { return starts_with_ignoring_case(path, prefix); }))
            return scheme.words;
    return nullptr;
}

} // namespace

const wchar_t* text_of(play_error error, const list_info& track) {
    switch (error) {
    case play_error::stream:
    case play_error::input:
        if (const wchar_t* words = words_of_unopened_scheme(track.path))
            return words;
        if (error == play_error::stream)
            return L"파일을 열수 없거나 주소가 잘못 되었습니다";
        // The inputs were there; none could read what this track holds.
        if (track.path.find(L"://") != std::wstring::npos)
            return L"지원하지 않는 형식이거나 손상된 스트림입니다";
        return L"지원하지 않는 형식이거나 손상된 파일입니다";
    case play_error::output:
        return output_failure_text;
    }
    return L"원인을 알수 없는 재생 오류입니다";
}

void playback_follower::on_play(const list_info& track) {
    track_ = track;
    display_.show_track(*track_);
}

void playback_follower::on_stop() {
    reports_of(player_id_).discard_track_reports();
    track_.reset();
    coming_titles_.clear();
    if (!skipping_)
        failed_ids_.clear();
    display_.show_stopped();
}

bool playback_follower::handle_message(UINT message) {
    report_box& reports = reports_of(player_id_);
    switch (message) {
    case msg_track_started:
    case msg_format_info:
    case msg_time_info:
        // Whichever message comes first, a track is shown before its format and that before its time.
        if (const auto started = reports.take(&pending_reports::started); started && track_)
            on_track_started(*started);
        if (const auto format = reports.take(&pending_reports::format); format && track_)
            display_.show_format(*format);
        if (const auto status = reports.take(&pending_reports::status); status && track_)
            on_status(*status);
        return true;
    case msg_session_ended:
    case msg_play_error:
        for (const session_ending& ending : reports.take(&pending_reports::endings))
            on_ending(ending);
        return true;
    case msg_stream_title:
        for (stream_title& title : reports.take(&pending_reports::titles))
            on_stream_title(std::move(title));
        return true;
    default:
        return false;
    }
}

play_manager& playback_follower::player() const {
    return *core::get_player(player_id_ == main_player_id);
}

void playback_follower::on_track_started(const list_info& started) {
    failed_ids_.clear();
    // A station tells its name while it is being opened, so the session's copy of the track is the older one.
    if (started.entry_id != track_->entry_id) {
        track_ = started;
        coming_titles_.clear();
    }
    display_.show_track(*track_);
}

void playback_follower::on_status(const play_status& status) {
    // Of the titles that have come due since the last report, only the newest is still to be seen.
    std::optional<std::wstring> due_title;
    while (!coming_titles_.empty()) {
        const auto due = time_of_stream_offset(coming_titles_.front().offset, status.bitrate);
        if (!due || *due > status.position)
            break;
        due_title = std::move(coming_titles_.front().text);
        coming_titles_.pop_front();
    }
    if (due_title)
        rename_track(&list_info::title, std::move(*due_title));
    display_.show_status(status);
}

void playback_follower::on_ending(const session_ending& ending) {
    // A station that could not be opened has said why, which says more than the player's own words.
    const bool station_said_why =
        ending.error == play_error::stream && stream_failure_ && stream_failure_->first == ending.track.entry_id;
    if (ending.error)
        display_.show_error(ending.track,
                            station_said_why ? stream_failure_->second.c_str() : text_of(*ending.error, ending.track));
    // A crossfade, or the user, may have started another session since.
    const std::optional<list_info> current = player().get_current();
    if (!current || current->entry_id != ending.track.entry_id || player().is_playing())
        return;
    if (!ending.error || ending.error == play_error::output || !skip_failed_track(ending.track))
        player().stop(stop_reason::command);
}

// False when there is nothing left to try: a repeating list of unplayable tracks would otherwise never end.
bool playback_follower::skip_failed_track(const list_info& failed) {
    failed_ids_.insert(failed.entry_id);
    const std::optional<list_info> next = player().get_next(false);
    playlist* list = player().get_playing_playlist();
    if (!next || !list || (failed_ids_.contains(next->entry_id) && std::ssize(failed_ids_) >= list->count()))
        return false;
    skipping_ = true;
    const bool stepped = player().next();
    skipping_ = false;
    return stepped;
}

void playback_follower::on_stream_title(stream_title title) {
    if (!track_ || !starts_with_ignoring_case(track_->path, L"http://"))
        return;
    const bool is_station = title.kind == stream_title_kind::station;
    if (is_station && stream_failure::is_failure(title.text))
        stream_failure_.emplace(track_->entry_id, title.text);
    if (!is_station && title.offset != 0)
        return queue_title(coming_titles_, std::move(title));
    if (player_id_ == mini_player_id)
        coming_titles_.clear();
    rename_track(is_station ? &list_info::artist : &list_info::title, std::move(title.text));
}

void playback_follower::rename_track(std::wstring list_info::*field, std::wstring text) {
    list_info& track = *track_;
    track.*field = std::move(text);
    track.display = track.title.empty() ? track.artist : format_wide(L"%s ( %s )", track.title, track.artist);
    if (playlist* list = player().get_playing_playlist())
        list->update_entry(track.entry_id.c_str(), track);
    display_.show_stream_title(track);
}
