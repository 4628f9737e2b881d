/*
 * Measures the loudness and peak of each entry with a worker thread per file, then stores the
 * results in the entries and in the files' tags. A track scan measures and writes file by file; an
 * album scan measures everything first, because an album's gain is known only after its last file.
 * The outcome of an entry lands in the written, skipped or unmeasured list, which hold indexes
 * into the entries and are meant to be read once `execute` has returned. The running flag is the
 * one thing another thread may change meanwhile.
 */
#include "tools/replaygain/replaygain_scan.h"

#include "common/core/core.h"
#include "common/core/text.h"
#include "contracts/stream.h"
#include "contracts/tag.h"
#include "shared/loudness/gain_analysis.h"
#include "tools/replaygain/replaygain_scan_worker.h"

#include <algorithm>
#include <cmath>
#include <memory>

namespace {

// Also the longest that a cancel goes unnoticed while a file is being measured.
constexpr DWORD poll_interval_ms = 20;

std::wstring file_title(const list_info& entry) {
    return core::title_format(L"$fname(%file%).$fext(%file%)", &entry);
}

} // namespace

// "-6.48 dB" loses its last three characters and parses as -6.48, so it counts; "0.00 dB" gives 0
// and counts as no gain, so such a file is measured even when tagged ones are skipped.
bool holds_gain(std::wstring_view field) {
    if (field.size() <= 3)
        return false;
    if (ends_with_ignoring_case(field, L" db"))
        field.remove_suffix(3);
    const std::optional<double> gain = parse_double(field);
    return gain && *gain != 0;
}

struct replaygain_scan::measurement {
    double gain = 0;
    double peak = 0;
};

replaygain_scan::replaygain_scan(scan_mode mode, bool skip_tagged, std::wstring album_pattern,
                                 std::vector<list_info> entries, scan_progress& progress)
    : mode_(mode), skip_tagged_(skip_tagged), album_pattern_(std::move(album_pattern)), entries_(std::move(entries)),
      progress_(progress) {}

// An album scan notes unopenable files while measuring and failed writes only afterwards, so the
// list can hold entry 2 before entry 0; sorting a copy restores the order.
std::vector<replaygain_scan::skip> replaygain_scan::skipped() const {
    std::vector<skip> ordered = skipped_;
    std::ranges::stable_sort(ordered, {}, &skip::index);
    return ordered;
}

// The flag itself is the result, so a cancel that comes after the last file still gives false.
bool replaygain_scan::execute() {
    if (mode_ == scan_mode::track)
        scan_tracks();
    else
        scan_albums();
    return running_;
}

// Whether the file was measured. A file that is skipped, or cannot be opened, is neither measured nor reported.
bool replaygain_scan::measure(std::size_t index, gain_analysis& gain, bool album, measurement& result) {
    const list_info& entry = entries_[index];
    progress_.on_file(index, file_title(entry));
    const std::size_t count = entries_.size();
    progress_.on_percent(0, int(index * 100 / count));
    {
        // The braces end the life of this stream and tag before the worker opens the same file for
        // itself.
        component_ptr<stream> source = core::create_stream(entry.path.c_str(), false);
        component_ptr<tag> fields = source ? core::create_tag(source.get(), &entry) : nullptr;
        const wchar_t* field = album ? L"replaygain_album_gain" : L"replaygain_track_gain";
        // Nothing could be written, so the file is not worth its measuring time.
        const wchar_t* reason = !fields                 ? L"열 수 없음"
                                : !fields->can_update() ? L"읽기 전용 형식"
                                : skip_tagged_ && holds_gain(or_empty(fields->get_field(field))) ? L"태그가 이미 있음"
                                                                                                 : nullptr;
        // The missing tag is tested first in the chain above, so the later tests never use a null
        // pointer; it alone marks the skip as a failure.
        if (reason) {
            skipped_.push_back({index, reason, !fields});
            return false;
        }
    }
    replaygain_scan_worker worker;
    result.peak = 0;
    if (!worker.start(&gain, &result.peak, entry, album)) {
        unmeasured_.push_back(index);
        return false;
    }
    int shown = -1;
    // The worker is told to stop but still waited for, since it uses `gain` and `result`, which
    // belong to the callers.
    while (!worker.wait(poll_interval_ms)) {
        if (!running_)
            worker.stop();
        // A file shorter than a second shows 0 until its end, which also avoids dividing by zero.
        // With a duration of 200.7 and a position of 50, the file stands at 25 percent.
        const double whole_seconds = std::floor(worker.duration());
        const int percent = whole_seconds >= 1 ? std::clamp(int(worker.position() / whole_seconds * 100), 0, 100) : 0;
        // Reports only changes. At 50 percent of the second of four files the total is (100 + 50)
        // / 4, so 37.
        if (percent != shown)
            progress_.on_percent(shown = percent, int((index * 100 + percent) / count));
    }
    progress_.on_percent(100, int((index + 1) * 100 / count));
    const bool measured = worker.measured();
    result.gain = gain.get_title_gain();
    // A file broken off by a cancel is not listed as unmeasurable.
    if (!measured && running_)
        unmeasured_.push_back(index);
    return measured;
}

// Writes what the entry holds, so the caller must store the gains and peaks there first. Album
// fields are left untouched in a track scan. Either failure is kept as a skip marked failed, and
// the index counts as written only after the update succeeded.
bool replaygain_scan::write_tag(std::size_t index, bool album) {
    list_info& entry = entries_[index];
    component_ptr<stream> source = core::create_stream(entry.path.c_str(), false);
    component_ptr<tag> fields = source ? core::create_tag(source.get(), &entry) : nullptr;
    if (!fields) {
        skipped_.push_back({index, L"열 수 없음", true});
        return false;
    }
    fields->set_field(L"replaygain_track_gain", format_wide(L"%.2f dB", entry.track_gain).c_str());
    fields->set_field(L"replaygain_track_peak", format_wide(L"%.6f", entry.track_peak).c_str());
    if (album) {
        fields->set_field(L"replaygain_album_gain", format_wide(L"%.2f dB", entry.album_gain).c_str());
        fields->set_field(L"replaygain_album_peak", format_wide(L"%.6f", entry.album_peak).c_str());
    }
    if (!fields->update()) {
        skipped_.push_back({index, L"쓰지 못함", true});
        return false;
    }
    written_.push_back(index);
    return true;
}

void replaygain_scan::scan_tracks() {
    for (std::size_t index = 0; index < entries_.size() && running_; ++index) {
        // A fresh analysis for each file, so that no loudness carries over from the one before.
        std::unique_ptr<gain_analysis> gain = create_gain_analysis();
        measurement result;
        // The flag is tested again because a cancel may come after the worker has read the whole
        // file; that file is then not written.
        if (!measure(index, *gain, false, result) || !running_)
            continue;
        entries_[index].track_gain = result.gain;
        entries_[index].track_peak = result.peak;
        write_tag(index, false);
    }
}

void replaygain_scan::scan_albums() {
    struct album {
        std::wstring key;
        std::unique_ptr<gain_analysis> gain = create_gain_analysis();
        double peak = 0;
    };
    std::vector<album> albums;
    // Albums are kept by position, since an iterator would not survive the vector's growth.
    std::vector<std::pair<std::size_t, std::size_t>> measured; // entry, album
    for (std::size_t index = 0; index < entries_.size() && running_; ++index) {
        // With a single album the key is the same for all entries, so they all fall into one
        // group.
        const std::wstring key = mode_ == scan_mode::multi_album
                                     ? core::title_format(album_pattern_.c_str(), &entries_[index])
                                     : std::wstring();
        auto found =
            std::ranges::find_if(albums, [&](const album& group) { return equal_ignoring_case(group.key, key); });
        if (found == albums.end()) {
            albums.push_back(album{key});
            // Adding an album may move the vector's storage, so the iterator is taken anew.
            found = albums.end() - 1;
        }
        measurement result;
        if (!measure(index, *found->gain, true, result))
            continue;
        entries_[index].track_gain = result.gain;
        entries_[index].track_peak = result.peak;
        found->peak = std::max(found->peak, result.peak);
        measured.emplace_back(index, std::size_t(found - albums.begin()));
    }
    if (!running_)
        return;
    // Once begun, the writing goes to its end, so that an album is never left half tagged.
    for (auto [index, group] : measured) {
        entries_[index].album_gain = albums[group].gain->get_album_gain();
        entries_[index].album_peak = albums[group].peak;
        write_tag(index, true);
    }
}
