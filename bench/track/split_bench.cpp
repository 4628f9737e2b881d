// Cutting an hour of MP3 into 20 tracks, against ffmpeg's segmenting stream copy of the same file.
#include "bench/support/benchmark.h"
#include "common/core/core.h"
#include "plugins/input/file/file_stream.h"
#include "shared/cue_sheet/cue_text.h"
#include "tests/kit/files.h"
#include "tests/kit/fixtures.h"
#include "tests/kit/libraries.h"
#include "track/mpeg_extractor.h"
#include "track/track_splitting.h"

#include <cstdio>
#include <filesystem>

namespace {

// The two constants belong together: 20 tracks of 180 seconds make 3600 seconds, the hour that the
// audio, the cue sheet and the cutting times of ffmpeg are all derived from.
constexpr int tracks = 20;
constexpr double track_seconds = 180;

// An hour of MP3: one encoded piece, joined 20 times; the frames stand alone.
std::wstring hour_of_mp3() {
    const std::string piece = kit::read_file(kit::fixtures::mp3(kit::noise(track_seconds)));
    std::string hour;
    for (int copy = 0; copy < tracks; ++copy)
        hour += piece;
    return kit::temp_file(L"hour.mp3", hour);
}

// Track numbers count from 1 but start times from 0: the first pass writes TRACK 01 at 0 seconds,
// the second TRACK 02 at 180 seconds. The sheet names the audio without a folder, so it has to be
// stored beside hour.mp3, under that very name.
std::wstring sheet_for_hour() {
    std::string sheet = "FILE \"hour.mp3\" WAVE\r\n";
    for (int track = 0; track < tracks; ++track) {
        char line[64];
        std::snprintf(line, sizeof line, "  TRACK %02d AUDIO\r\n    INDEX 01 ", track + 1);
        sheet += line + cue_time(track * track_seconds) + "\r\n";
    }
    return kit::temp_file(L"hour.cue", sheet);
}

// A file stream that counts what is read from it.
class counting_stream final : public file_stream {
public:
    int read(void* buffer, int bytes) override {
        int got = file_stream::read(buffer, bytes);
        // A negative result is passed on to the caller but adds nothing to the count.
        read_bytes += std::max(got, 0);
        return got;
    }
    std::int64_t read_bytes = 0;
};

} // namespace

BENCHMARK(an_hour_of_mp3_into_twenty_tracks) {
    kit::loaded_libraries libraries(kit::stage::initialised);
    const std::wstring audio = hour_of_mp3(), sheet = sheet_for_hour();
    std::vector<list_info> rows;
    core::add_file(sheet.c_str(), rows);
    // A plain array of bool, because std::vector<bool> packs its values into bits and cannot be
    // viewed as a span of bool.
    std::unique_ptr<bool[]> checked(new bool[rows.size()]);
    std::fill(checked.get(), checked.get() + rows.size(), true);
    const std::vector<split_job> jobs = plan_split(rows, std::span(checked.get(), rows.size()));

    const std::wstring folder = kit::temp_folder(L"ours");
    // Runs before each measured call, outside the clock, so that every split writes into an empty
    // folder and not over the files of the previous round.
    auto empty_folder = [&] {
        for (const std::wstring& name : kit::names_in(folder))
            DeleteFileW((folder + L"\\" + name).c_str());
    };
    const bench::cost ours = bench::measure(
        [&] {
            run_split(jobs, {folder, L"%title%", false}, [](auto, auto&) {});
        },
        empty_folder);

    // Only the inner cuts are listed: 19 times from 180 to 3420 seconds give 20 segments. The
    // start of the file is no cut, so the loop begins at 1.
    std::string times;
    for (int track = 1; track < tracks; ++track)
        times += (times.empty() ? "" : ",") + std::to_string(track * track_seconds);
    // ffmpeg does not create the folder of its output, so it has to exist before the tool runs.
    kit::temp_folder(L"ffmpeg");
    const bench::cost ffmpeg =
        bench::measure_tool({"ffmpeg", "-v", "error", "-y", "-i", audio, "-f", "segment", "-segment_times", times, "-c",
                             "copy", kit::temp_path(L"ffmpeg\\%02d.mp3")});
    bench::report("an hour of MP3 into 20 tracks against ffmpeg's stream copy, wall", ours.wall, ffmpeg.wall, 1.5);

    // Every byte is read once for the index and once for its track.
    counting_stream source;
    // The stream is declared before the extractor that reads from it, and so is destroyed after
    // it.
    source.open(audio.c_str());
    component_ptr<track_extractor> extractor(new mpeg_extractor);
    extractor->open(&source);
    for (const split_job& job : jobs) {
        // Each track overwrites the same file, since only the reading is counted here. Two full
        // passes over the file give a ratio of 2, and the limit of 2.01 leaves one hundredth of
        // the file size for further reads.
        std::FILE* output = _wfopen(kit::temp_path(L"counted.mp3").c_str(), L"wb");
        extractor->extract(output, job.start, job.end);
        std::fclose(output);
    }
    bench::report("bytes read for 20 tracks, in file sizes", double(source.read_bytes),
                  double(std::filesystem::file_size(std::filesystem::path(audio))), 2.01, "bytes");
}
