// A cue sheet: a text that names audio files and cuts them into numbered tracks.
#pragma once

#include "common/core/text.h"
#include "common/ui/unread_paths.h"
#include "contracts/list_info.h"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

class stream;

struct cue_track {
    std::wstring file; // as the FILE line gives it
    int number;
    double start;              // seconds into the file
    double pregap;             // seconds from INDEX 00 to the start
    std::optional<double> end; // nothing for a track that runs to the end of its file
    std::size_t line;          // the index of its TRACK line
    list_info fields;          // the texts and ReplayGain values, the album's where the track has none
};

struct cue_sheet {
    // A larger sheet is not read, and the window that was to add it says so.
    static constexpr std::int64_t largest_size = largest_cue_sheet_size;

    // Lines that make no sense are skipped. A sheet that cannot be read has no tracks.
    static cue_sheet parse(stream& source);
    static cue_sheet parse(std::string_view bytes);

    // Null when there is none. An empty `file` matches any.
    const cue_track* find(int number, std::wstring_view file) const;

    std::string text;              // without the byte-order mark; a sheet in UTF-16 or UTF-32 is here in UTF-8
    text_form form;                // how the file holds it
    bool utf8 = false;             // `text` is UTF-8, not in the system's code page
    std::vector<cue_track> tracks; // the audio tracks that have a start
};
