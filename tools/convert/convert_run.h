// A conversion run: the jobs of the convert window become one file each (track mode), or one file per album (album
// and multi-album mode) with a cue sheet beside it. It runs on a thread of its own, one worker at a time, and reports
// to a `convert_progress`; `cancel` may come from any thread.
#pragma once

#include "contracts/list_info.h"
#include "tools/convert/silence_settings.h"

#include <atomic>
#include <map>
#include <string>
#include <vector>

enum class convert_mode { track, album, multi_album };

struct convert_settings {
    convert_mode mode = convert_mode::track;
    std::wstring encoder_path; // the writer's library
    std::wstring encoder_name;
    std::wstring folder;
    std::wstring file_format = L"$fname(%file%)";
    std::wstring album_pattern; // multi-album mode
    bool copy_tags = true;      // track mode
    bool cue_sheet = true;      // album modes
    int priority = 0;           // of each worker, as SetThreadPriority takes it
    int replaygain_mode = 0;    // 0 none, 1 track gain, 2 album gain
    double preamp_db = 0;
    bool utf8_cue_sheets = false;
    bool remove_silence = false; // album modes
    silence_settings silence;
    std::vector<list_info> jobs;
};

class convert_progress {
public:
    virtual void on_job(std::size_t index, const std::wstring& name) = 0;
    virtual void on_percent(int track, int total) = 0;

protected:
    ~convert_progress() = default;
};

// The name for an output file made from a title format's result: whatever could leave the folder or that Windows
// forbids is left out, and "track" stands for a name that nothing is left of.
std::wstring output_file_name(std::wstring_view formatted);

class convert_worker;

class convert_run {
public:
    convert_run(convert_settings settings, convert_progress& progress);

    // False when it was cancelled.
    bool execute();
    void cancel() { running_ = false; }

    // After `execute`: the jobs that gave no file, or whose file was not written to its end.
    const std::vector<std::size_t>& failed_jobs() const { return failed_; }
    // How many jobs were begun: all of them, unless the run was cancelled.
    std::size_t jobs_begun() const { return begun_; }
    // Why a failed job failed, where that is known: empty otherwise.
    std::wstring failure_reason(std::size_t job) const;

private:
    struct album_file;

    void run_tracks();
    void run_albums();
    void close_album(album_file& album, bool final);
    void follow(convert_worker& worker, std::size_t index, std::size_t count);
    int track_percent(double position, double duration) const;

    convert_settings settings_;
    convert_progress& progress_;
    std::atomic<bool> running_ = true;
    std::vector<std::size_t> failed_;
    std::map<std::size_t, std::wstring> reasons_;
    std::size_t begun_ = 0;
};
