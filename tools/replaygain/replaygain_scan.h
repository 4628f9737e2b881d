// A ReplayGain scan: measures the files one after another, as single tracks, as one album, or as albums grouped by a
// title format, and writes the gains and peaks into their tags. It runs on a thread of its own and reports to a
// `scan_progress`; `cancel` may come from any thread. A cancelled album scan writes nothing.
#pragma once

#include "contracts/list_info.h"

#include <atomic>
#include <string>
#include <vector>

enum class scan_mode { track, album, multi_album };

class scan_progress {
public:
    virtual void on_file(std::size_t index, const std::wstring& name) = 0;
    virtual void on_percent(int file, int total) = 0;

protected:
    ~scan_progress() = default;
};

class replaygain_scan {
public:
    replaygain_scan(scan_mode mode, bool skip_tagged, std::wstring album_pattern, std::vector<list_info> entries,
                    scan_progress& progress);

    // False when it was cancelled.
    bool execute();
    void cancel() { running_ = false; }

    // After `execute`: the entries with the values written into their files.
    const std::vector<list_info>& entries() const { return entries_; }
    const std::vector<std::size_t>& written() const { return written_; }
    // The files that could not be read to their end or held too little sound to measure.
    const std::vector<std::size_t>& unmeasured() const { return unmeasured_; }
    struct skip {
        std::size_t index;
        const wchar_t* reason;
        bool failed = false; // the file could not be opened or written, rather than being left alone
    };
    // The files left alone, and why, in the order of the entries.
    std::vector<skip> skipped() const;

private:
    struct measurement;

    void scan_tracks();
    void scan_albums();
    bool measure(std::size_t index, class gain_analysis& gain, bool album, measurement& result);
    bool write_tag(std::size_t index, bool album);

    scan_mode mode_;
    bool skip_tagged_;
    std::wstring album_pattern_;
    std::vector<list_info> entries_;
    scan_progress& progress_;
    std::atomic<bool> running_ = true;
    std::vector<std::size_t> written_;
    std::vector<std::size_t> unmeasured_;
    std::vector<skip> skipped_;
};

// True when the field holds a gain other than 0, written as "+3.20 dB" or without the unit.
bool holds_gain(std::wstring_view field);
