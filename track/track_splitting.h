// The work of the track splitter, apart from its window: which listed tracks become which ranges of which audio
// files, the names of the new files and their tags. It runs on the splitter's worker thread.
#pragma once

#include "contracts/list_info.h"

#include <functional>
#include <span>
#include <string>
#include <vector>

struct split_job {
    list_info track;
    std::wstring audio_path;
    double start; // seconds into the audio file
    double end;   // -1 for a track that runs to the end of its file
    int row;      // from 0, in the list
};

// The jobs of the checked rows whose cue track names a file that an extractor can cut, in row order. A track's times
// are those of its sheet, so that a first track that starts later than 0 s keeps its place; a sheet that can no
// longer be read gives each track the lengths of the rows above it.
std::vector<split_job> plan_split(std::span<const list_info> rows, std::span<const bool> checked);

struct split_options {
    std::wstring folder;
    std::wstring name_format;
    bool copy_tags = true;
};

// What a split made, in words for its closing message besides the paths.
struct split_outcome {
    std::vector<std::wstring> written; // the new files, in job order
    // For each track whose name was taken in the folder: "트랙 3: One (2).mp3 (One.mp3 대신)".
    std::vector<std::wstring> renamed;
    // For each job that left no file: the track and why.
    std::vector<std::wstring> failures;
    // For each track whose end lies beyond the source's audio, as in a file cut short: the track and where it ends.
    std::vector<std::wstring> cut_short;
};

// Writes one new file for each job it can, never over an existing file; a file that could not be written whole is
// removed. `starting` hears of each job, with its number from 0 and the name of its new file, before it is cut.
// Where a field that the name format uses is empty, the name is the source's and the track's number.
split_outcome run_split(std::span<const split_job> jobs, const split_options& options,
                        const std::function<void(std::size_t, const std::wstring&)>& starting);
