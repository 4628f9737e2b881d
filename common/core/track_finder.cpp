#include "common/core/track_finder.h"

#include "common/core/add_progress.h"
#include "common/core/core.h"
#include "common/core/paths.h"
#include "common/core/stop_signal.h"
#include "common/core/text.h"
#include "common/core/track_record.h"
#include "common/core/utility.h"
#include "contracts/file_expander.h"
#include "contracts/playlist_reader.h"
#include "contracts/stream.h"
#include "contracts/tag.h"

#include <algorithm>

namespace {

// A server can invent new names for ever, so that watching for a repeated name is not enough.
constexpr std::size_t max_playlist_depth = 8;
constexpr int max_fetched_playlists = 100;

bool read_playlist(const std::wstring& path, std::vector<list_info>& entries) {
    for (auto reader : components<playlist_reader>())
        if (reader->read_all(path.c_str(), entries))
            return true;
    return false;
}

bool is_local_folder(const std::wstring& path) {
    if (path.find(L'|') != path.npos || path.find(L"://") != path.npos)
        return false;
    const DWORD attributes = GetFileAttributesW(path.c_str());
    return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY);
}

// A playlist may also come by FTP, which no track is played from.
bool is_fetched(const std::wstring& playlist_path) {
    return is_network_address(playlist_path) || starts_with_ignoring_case(playlist_path, L"ftp://");
}

bool read_tag(list_info& track) {
    auto source = core::create_stream(track.path.c_str(), false);
    auto fields = source ? core::create_tag(source.get(), &track) : nullptr;
    if (fields)
        fill_track_record(track, *fields);
    return fields != nullptr;
}

// One call of find_tracks, with the playlists that it has entered.
class track_finder {
public:
    track_finder(station_titles titles, const track_receiver& receive, list_report& report)
        : titles_(titles), receive_(receive), report_(report) {}

    bool find(const std::wstring& path) {
        if (path.empty() || is_open_playlist(path))
            return false;
        std::vector<list_info> entries;
        if (!read_playlist(path, entries)) {
            // As a folder dropped on the list does.
            if (!open_playlists_.empty() && is_local_folder(path))
                return find_in_folder(path);
            return find_tracks_in_file(path, counted_receive_, &report_);
        }
        if (open_playlists_.size() < max_playlist_depth)
            find_listed(path, entries);
        return true;
    }

private:
    static std::wstring identity_of(const std::wstring& path) {
        return is_network_address(path) ? path : lower_case(full_path(path));
    }

    bool is_open_playlist(const std::wstring& path) const {
        return !open_playlists_.empty() && std::ranges::count(open_playlists_, identity_of(path)) > 0;
    }

    bool find_in_folder(const std::wstring& folder) {
        std::vector<std::wstring> files;
        utility::find_files(folder.c_str(), core::build_openfolder_mask(false).c_str(), files, true);
        add_progress progress(int(files.size()));
        for (auto file = files.begin(); file != files.end() && !stop_signal::is_set(); ++file) {
            find_tracks_in_file(*file, counted_receive_, &report_);
            progress.advance();
            pump_between_entries();
        }
        return true;
    }

    void find_listed(const std::wstring& playlist_path, std::vector<list_info>& entries) {
        bool fetched = is_fetched(playlist_path);
        fetched_playlists_ += fetched;
        open_playlists_.push_back(identity_of(playlist_path));
        add_progress progress(int(entries.size()));
        // An add given up keeps the rows found so far.
        for (auto entry = entries.begin(); entry != entries.end() && !stop_signal::is_set(); ++entry) {
            const int rows_before = rows_, named_before = report_.named;
            find_entry(*entry, fetched);
            progress.advance();
            // A playlist that it names has counted its own entries.
            if (report_.named != named_before)
                continue;
            ++report_.named;
            if (rows_ > rows_before)
                ++report_.kept;
            else if (report_.first_unread.size() < list_report::names_kept)
                report_.first_unread.push_back(entry->path.empty() ? entry->display : entry->path);
        }
        open_playlists_.pop_back();
    }

    void find_entry(list_info& entry, bool fetched) {
        // A server has no say over which local files are opened.
        if (entry.path.empty() || (fetched && !is_network_address(entry.path)))
            return;
        // Nor by way of "|", behind which a path names the file that contains it.
        if (fetched)
            entry.path = replace_all(entry.path, L"|", L"%7C");
        bool station = is_network_address(entry.path) && !entry.title.empty();
        if (station && titles_ == station_titles::keep)
            counted_receive_({.path = entry.path, .title = entry.title});
        else if (fetched && (station || fetched_playlists_ >= max_fetched_playlists))
            counted_receive_({.path = entry.path});
        else
            find(entry.path);
        pump_between_entries();
    }

    station_titles titles_;
    const track_receiver& receive_;
    list_report& report_;
    int rows_ = 0;
    const track_receiver counted_receive_ = [this](list_info track) {
        ++rows_;
        receive_(std::move(track));
    };
    std::vector<std::wstring> open_playlists_;
    int fetched_playlists_ = 0;
};

} // namespace

bool find_tracks(const std::wstring& path, station_titles titles, const track_receiver& receive, list_report* report) {
    list_report found;
    const bool any = track_finder(titles, receive, found).find(path);
    if (report)
        report->add(found);
    return any;
}

bool find_tracks_in_file(const std::wstring& path, const track_receiver& receive, list_report* report) {
    if (path.empty())
        return false;
    list_info track{.path = path};
    if (!is_network_address(path)) {
        for (auto expander : components<file_expander>()) {
            std::vector<list_info> tracks;
            if (!expander->expand(path.c_str(), tracks))
                continue;
            list_report found;
            for (list_info& inner : tracks) {
                ++found.named;
                if (!inner.path.empty()) {
                    ++found.kept;
                    receive(std::move(inner));
                } else if (found.first_unread.size() < list_report::names_kept) {
                    found.first_unread.push_back(std::move(inner.display));
                }
            }
            // Only a container of which some track is missing has something to tell.
            if (report && found.kept < found.named)
                report->add(found);
            // An expander that takes the file and names nothing in it has answered for it, as a disc's track file
            // of another disc is; one whose every track is missing leaves the file to the others.
            if (found.kept > 0 || found.named == 0)
                return true;
        }
        if (!read_tag(track))
            return false;
    }
    receive(std::move(track));
    return true;
}

void pump_between_entries() {
    constexpr ULONGLONG pump_interval_ms = 5;
    thread_local ULONGLONG last_pump = 0;
    const ULONGLONG now = GetTickCount64();
    if (now - last_pump < pump_interval_ms)
        return;
    last_pump = now;
    utility::message_pump();
}

bool core::add_file(const wchar_t* path, std::vector<list_info>& tracks) {
    return find_tracks(or_empty(path), station_titles::drop,
                       [&](list_info track) { tracks.push_back(std::move(track)); });
}
