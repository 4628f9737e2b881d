/*
 * Turns the jobs into output files by pairing a worker, which reads a job, with an external
 * converter, which takes the audio. The order for a job is fixed: start the worker, open the
 * output in the format the worker tells, release the worker, follow it to its end. Track mode
 * closes a converter after each job, while the album modes keep one open per album until the
 * format changes or the run ends. `running_` carries a cancel into the loops, and `failed_` and
 * `reasons_` gather what went wrong without stopping the other jobs.
 */
#include "tools/convert/convert_run.h"

#include "common/core/core.h"
#include "common/core/text.h"
#include "contracts/stream.h"
#include "contracts/tag.h"
#include "tools/convert/album_cue_writer.h"
#include "tools/convert/convert_silence_remover.h"
#include "tools/convert/convert_worker.h"
#include "tools/convert/external_converter.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <optional>

namespace {

constexpr DWORD poll_interval_ms = 20;
constexpr std::wstring_view forbidden_in_names = L"?/\\:|*<>\"";

bool is_reserved_device(std::wstring_view name) {
    // Only the part before the first dot counts: "con.tar.gz" gives CON and is reserved. COM1 to
    // COM9 and LPT1 to LPT9 are reserved, COM0 and COM10 are not.
    const std::wstring stem = upper_case(name.substr(0, name.find(L'.')));
    for (const wchar_t* device : {L"CON", L"PRN", L"AUX", L"NUL"})
        if (stem == device)
            return true;
    return stem.size() == 4 && (stem.starts_with(L"COM") || stem.starts_with(L"LPT")) && stem[3] >= L'1' &&
           stem[3] <= L'9';
}

std::wstring job_title(const list_info& job) {
    return core::title_format(L"$fname(%file%).$fext(%file%)", &job);
}

} // namespace

std::wstring output_file_name(std::wstring_view formatted) {
    std::wstring name;
    for (wchar_t c : formatted)
        if (c >= 0x20 && forbidden_in_names.find(c) == forbidden_in_names.npos)
            name += c;
    // Trimmed before the test for an empty name, so "..." ends as "track". The device test comes
    // last, on the name as it will be used: "nul.txt" becomes "_nul.txt".
    name = std::wstring(trimmed(name, L" ."));
    if (name.empty())
        return L"track";
    if (is_reserved_device(name))
        name.insert(0, L"_");
    return name;
}

// One album file and the jobs that went into it, for its cue sheet.
struct convert_run::album_file {
    std::wstring key;
    external_converter converter;
    std::optional<audio_format> format; // nothing before the first open
    // Points into `settings_.jobs`, which must not grow or shrink during the run. Only jobs that
    // were written in full are here, for the cue sheet.
    std::vector<const list_info*> tracks;
    // Also holds jobs that failed after their worker had started, so that a broken file can be
    // charged to all that went into it.
    std::vector<std::size_t> jobs;
    bool failed = false;
};

convert_run::convert_run(convert_settings settings, convert_progress& progress)
    : settings_(std::move(settings)), progress_(progress) {}

bool convert_run::execute() {
    if (settings_.mode == convert_mode::track)
        run_tracks();
    else
        run_albums();
    // A job can be listed twice, by `run_albums` and again by `close_album`. `std::unique` drops
    // only neighbours, hence the sort: 2, 0, 2 becomes 0, 2.
    std::ranges::sort(failed_);
    failed_.erase(std::unique(failed_.begin(), failed_.end()), failed_.end());
    return running_;
}

std::wstring convert_run::failure_reason(std::size_t job) const {
    const auto found = reasons_.find(job);
    return found == reasons_.end() ? std::wstring() : found->second;
}

// A source of less than a second, or of unknown length, has no percentage: it shows 0 until it is done.
int convert_run::track_percent(double position, double duration) const {
    // Put as a negation so that a duration that is not a number gives 0 too.
    if (!(duration >= 1))
        return 0;
    // Whole seconds let the display reach 100 before the end: 3.5 of 3.9 seconds gives 116,
    // clamped to 100.
    return std::clamp(int(position / std::floor(duration) * 100), 0, 100);
}

// Shows the job's progress until its worker has ended, and stops the worker once the run is cancelled.
void convert_run::follow(convert_worker& worker, std::size_t index, std::size_t count) {
    // No percentage equals -1, so the first one is reported even when it is 0.
    int shown = -1;
    while (!worker.wait(poll_interval_ms)) {
        if (!running_)
            worker.stop();
        const int percent = track_percent(worker.position(), worker.source_format().duration);
        // The total counts each job as an equal share: the second of four jobs at 50 gives (100 +
        // 50) / 4 = 37.
        if (percent != shown)
            progress_.on_percent(shown = percent, int((index * 100 + percent) / count));
    }
}

void convert_run::run_tracks() {
    const std::size_t count = settings_.jobs.size();
    for (std::size_t index = 0; index < count && running_; ++index) {
        list_info& job = settings_.jobs[index];
        progress_.on_job(index, job_title(job));
        begun_ = index + 1;
        // Declared before the tag that is made from it, so it is destroyed after it.
        component_ptr<stream> tag_source;
        component_ptr<tag> source_tag;
        if (settings_.copy_tags && (tag_source = core::create_stream(job.path.c_str(), false)))
            source_tag = core::create_tag(tag_source.get(), &job);

        // Declared before the worker, which is given its address, so that the worker is destroyed
        // first.
        external_converter converter;
        convert_worker worker;
        worker.set_replaygain(settings_.replaygain_mode, int(settings_.preamp_db));
        progress_.on_percent(0, int(index * 100 / count));
        bool written = false;
        if (worker.start(&converter, job, settings_.priority)) {
            const std::wstring name = output_file_name(core::title_format(settings_.file_format.c_str(), &job));
            const bool opened = converter.open(settings_.encoder_path, settings_.encoder_name, settings_.folder, name,
                                               source_tag.get(), worker.output_format());
            // Called after a failed open as well, with false, because `follow` waits for the
            // worker's end either way.
            worker.release(opened && running_);
            follow(worker, index, count);
            // `close_file` stands first so that it runs whatever the other two conditions say.
            written = converter.close_file() && opened && worker.result() == convert_worker::outcome::done;
        }
        if (!written) {
            failed_.push_back(index);
            // What a cancel cut short stays, as far as it came, under its name.
            if (std::wstring why = running_ ? converter.failure_reason() : L"변환 도중 취소했습니다"; !why.empty())
                reasons_[index] = std::move(why);
        }
        progress_.on_percent(100, int((index + 1) * 100 / count));
    }
}

void convert_run::run_albums() {
    // Held by pointer, so an album stays where it is while the vector grows; `album_of_job` keeps
    // plain pointers to them.
    std::vector<std::unique_ptr<album_file>> albums;
    std::vector<album_file*> album_of_job;
    for (const list_info& job : settings_.jobs) {
        // In album mode the key is empty for each job, so all share one album. In multi-album mode
        // jobs with the same key, ignoring case, belong together even when others lie between
        // them.
        const std::wstring key = settings_.mode == convert_mode::multi_album
                                     ? core::title_format(settings_.album_pattern.c_str(), &job)
                                     : std::wstring();
        auto found = std::ranges::find_if(albums, [&](auto& album) { return equal_ignoring_case(album->key, key); });
        if (found == albums.end()) {
            albums.push_back(std::make_unique<album_file>());
            albums.back()->key = key;
            found = albums.end() - 1;
        }
        album_of_job.push_back(found->get());
    }
    std::optional<convert_silence_remover> remover;
    if (settings_.remove_silence)
        remover.emplace(settings_.silence);

    const std::size_t count = settings_.jobs.size();
    for (std::size_t index = 0; index < count && running_; ++index) {
        list_info& job = settings_.jobs[index];
        album_file& album = *album_of_job[index];
        progress_.on_job(index, job_title(job));
        begun_ = index + 1;
        progress_.on_percent(0, int(index * 100 / count));
        convert_worker worker;
        worker.set_replaygain(settings_.replaygain_mode, int(settings_.preamp_db));
        worker.set_processor(remover ? &*remover : nullptr);
        if (!worker.start(&album.converter, job, settings_.priority)) {
            // The album's file stays as it is, and the next job may go on with it.
            failed_.push_back(index);
            continue;
        }
        const audio_format format = worker.output_format();
        // The mask is taken from the album's own format, so a difference in it alone does not
        // split the file. A change of channels, sample rate, bits or type closes the file and
        // opens another, named after the current job.
        if (!album.format || !(*album.format == audio_format(format.channels, format.samplerate, format.bits,
                                                             format.type, album.format->mask))) {
            if (album.format)
                close_album(album, false);
            // Set even if the open then fails, so later jobs of the same format fail with the
            // album instead of trying again.
            album.format = format;
            const std::wstring name = output_file_name(core::title_format(settings_.file_format.c_str(), &job));
            album.failed = !album.converter.open(settings_.encoder_path, settings_.encoder_name, settings_.folder, name,
                                                 nullptr, format);
        }
        worker.release(!album.failed && running_);
        follow(worker, index, count);
        if (album.failed || worker.result() != convert_worker::outcome::done) {
            // Only a failure to write spoils the file for its other jobs; any other outcome fails
            // this job alone.
            album.failed = album.failed || worker.result() == convert_worker::outcome::not_written;
            failed_.push_back(index);
        } else if (running_) {
            const audio_format written = worker.output_format();
            // The cue sheet gets the length that was written, which differs from the source's when
            // silence was cut. Samples count over all channels: 882000 at 2 channels and 44100 Hz
            // make 10 seconds.
            job.length = written.channels > 0 && written.samplerate > 0
                             ? double(worker.samples_written()) / written.channels / written.samplerate
                             : 0;
            album.tracks.push_back(&job);
        }
        album.jobs.push_back(index);
        progress_.on_percent(100, int((index + 1) * 100 / count));
    }
    for (auto& album : albums)
        if (album->format)
            close_album(*album, true);
}

// A file that was cut short gets no cue sheet, and counts its jobs as failed; a cancelled run writes none at its end.
void convert_run::close_album(album_file& album, bool final) {
    // Closed before anything else, since the result decides between failure and cue sheet.
    const bool closed = album.converter.close_file();
    const std::wstring& path = album.converter.written_path();
    if (!closed || album.failed) {
        failed_.insert(failed_.end(), album.jobs.begin(), album.jobs.end());
        if (const std::wstring why = album.converter.failure_reason(); !why.empty())
            for (std::size_t job : album.jobs)
                reasons_[job] = why;
    } else if (settings_.cue_sheet && !path.empty() && (!final || running_))
        write_album_cue_sheet(path, album.tracks, settings_.utf8_cue_sheets);
    // Emptied so that the album can take up another file after a change of format.
    album.tracks.clear();
    album.jobs.clear();
    album.failed = false;
}
