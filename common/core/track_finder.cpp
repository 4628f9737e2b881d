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
#include <condition_variable>
#include <mutex>
#include <optional>
#include <thread>
#include <utility>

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

bool describe_file(const std::wstring& path, const track_receiver& receive, list_report* report);

bool read_tag(list_info& track) {
    auto source = core::create_stream(track.path.c_str(), false);
    auto fields = source ? core::create_tag(source.get(), &track) : nullptr;
    if (fields)
        fill_track_record(track, *fields);
    return fields != nullptr;
}

} // namespace

// Describes the files that an add comes to next on threads of their own, so that a read that the disk keeps waiting
// never holds the window's thread: the window takes each description in the add's order, and answers its messages
// while it waits for one. Made, used and destroyed on the adding thread; adds that nest stack their own.
class described_ahead {
public:
    explicit described_ahead(const std::vector<std::wstring>& paths) {
        for (const std::wstring& path : paths)
            if (!path.empty() && !is_network_address(path))
                slots_.push_back({.path = path});
        if (slots_.empty())
            return;
        for (std::size_t count = std::min(describing_threads, slots_.size()); workers_.size() < count;)
            workers_.emplace_back([this] { describe_all(); });
        outer_ = std::exchange(innermost(), this);
    }

    ~described_ahead() {
        if (workers_.empty())
            return;
        innermost() = outer_;
        {
            std::lock_guard lock(mutex_);
            stopping_ = true;
        }
        may_describe_.notify_all();
        for (std::thread& worker : workers_)
            worker.join();
    }

    described_ahead(const described_ahead&) = delete;
    described_ahead& operator=(const described_ahead&) = delete;

    // What find_tracks_in_file gives for `path` when the innermost add has it ahead; nothing when it has not.
    static std::optional<bool> take(const std::wstring& path, const track_receiver& receive, list_report* report) {
        described_ahead* add = innermost();
        return add ? add->take_own(path, receive, report) : std::nullopt;
    }

    // Dispatches the thread's messages. What their handlers read is not the add's: a file that the add has ahead is
    // read again for them, and the add keeps its own description, while an add that a handler begins has its own.
    static void dispatch_messages() {
        described_ahead* const add = std::exchange(innermost(), nullptr);
        utility::message_pump();
        innermost() = add;
    }

private:
    // How many files may wait described before the window takes them.
    static constexpr std::size_t most_ahead = 64;
    // A file's describing takes several times the window's own share of it, taking its rows: two threads keep the
    // window fed better than one, while each still waits on the disk alone.
    static constexpr std::size_t describing_threads = 2;

    struct slot {
        std::wstring path;
        bool passed = false; // the add went by without it
        bool taken = false;
        bool done = false;
        bool folder = false; // walked by the add itself
        bool found = false;
        std::vector<list_info> tracks;
        list_report report;
    };

    // The innermost add of this thread; the adds that nest keep the one outside them. A plain pointer, since what a
    // thread keeps with a destructor of its own is destroyed as the process ends, after the heap that it used may be.
    static described_ahead*& innermost() {
        thread_local described_ahead* add = nullptr;
        return add;
    }

    // Each thread takes the next file that none has taken; the files are described in parallel, and `described_`
    // counts those before the first that is not yet done, which the window may then take in order.
    void describe_all() {
        std::unique_lock lock(mutex_);
        while (true) {
            // Woken again only once the window has taken half, so that neither thread is woken for each file.
            if (claimed_ >= taken_ + most_ahead)
                may_describe_.wait(lock, [&] { return stopping_ || claimed_ < taken_ + most_ahead / 2; });
            if (stopping_ || claimed_ >= slots_.size())
                return;
            slot& file = slots_[claimed_++];
            if (!file.passed) {
                const std::wstring path = file.path;
                lock.unlock();
                std::vector<list_info> tracks;
                list_report report;
                const DWORD attributes = GetFileAttributesW(path.c_str());
                const bool folder = attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY);
                const bool found =
                    !folder && describe_file(
                                   path, [&](list_info track) { tracks.push_back(std::move(track)); }, &report);
                lock.lock();
                file.folder = folder;
                file.tracks = std::move(tracks);
                file.report = std::move(report);
                file.found = found;
            }
            file.done = true;
            while (described_ < slots_.size() && slots_[described_].done)
                ++described_;
            if (described_ >= wanted_)
                described_enough_.notify_one();
        }
    }

    std::optional<bool> take_own(const std::wstring& path, const track_receiver& receive, list_report* report) {
        std::unique_lock lock(mutex_);
        std::size_t at = taken_;
        while (at < slots_.size() && (slots_[at].passed || slots_[at].taken || slots_[at].path != path))
            ++at;
        if (at == slots_.size())
            return std::nullopt;
        for (std::size_t skipped = taken_; skipped < at; ++skipped)
            slots_[skipped].passed = true;
        slots_[at].taken = true;
        taken_ = std::max(taken_, at + 1);
        if (claimed_ < taken_ + most_ahead / 2)
            may_describe_.notify_all();
        slot& file = slots_[at];
        if (!file.done) {
            // Waits for a few files at a time, for the same reason.
            const std::size_t wanted = wanted_ = std::min(at + most_ahead / 4, slots_.size());
            while (!described_enough_.wait_for(lock, std::chrono::milliseconds(5),
                                               [&] { return file.done && described_ >= wanted; })) {
                lock.unlock();
                dispatch_messages();
                lock.lock();
            }
            wanted_ = no_file;
        }
        if (file.folder)
            return std::nullopt;
        std::vector<list_info> tracks = std::move(file.tracks);
        const list_report found_report = std::move(file.report);
        const bool found = file.found;
        lock.unlock();
        for (list_info& track : tracks)
            receive(std::move(track));
        if (report)
            report->add(found_report);
        return found;
    }

    std::vector<slot> slots_;
    static constexpr std::size_t no_file = SIZE_MAX;

    std::mutex mutex_;
    std::condition_variable may_describe_, described_enough_;
    std::size_t taken_ = 0;     // the slots that the add has come to or gone by
    std::size_t claimed_ = 0;   // the slots that a describing thread has taken
    std::size_t described_ = 0; // the slots before the first that is not done
    std::size_t wanted_ = no_file;
    bool stopping_ = false;
    std::vector<std::thread> workers_;
    described_ahead* outer_ = nullptr;
};

files_described_ahead::files_described_ahead(const std::vector<std::wstring>& paths)
    : ahead_(std::make_unique<described_ahead>(paths)) {}

files_described_ahead::~files_described_ahead() = default;

namespace {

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
        files_described_ahead ahead(files);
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
        std::vector<std::wstring> paths;
        if (!fetched)
            for (const list_info& entry : entries)
                paths.push_back(entry.path);
        files_described_ahead ahead(paths);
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
    if (std::optional<bool> found = described_ahead::take(path, receive, report))
        return *found;
    return describe_file(path, receive, report);
}

namespace {

bool describe_file(const std::wstring& path, const track_receiver& receive, list_report* report) {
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

} // namespace

void pump_between_entries() {
    constexpr ULONGLONG pump_interval_ms = 5;
    thread_local ULONGLONG last_pump = 0;
    const ULONGLONG now = GetTickCount64();
    if (now - last_pump < pump_interval_ms)
        return;
    last_pump = now;
    described_ahead::dispatch_messages();
}

bool core::add_file(const wchar_t* path, std::vector<list_info>& tracks) {
    return find_tracks(or_empty(path), station_titles::drop,
                       [&](list_info track) { tracks.push_back(std::move(track)); });
}
