// The way from a playlist entry, "number|audio file|sheet", to its track and its audio.
#pragma once

#include "contracts/stream.h"
#include "contracts/tag.h"
#include "shared/cue_sheet/cue_sheet.h"

struct cue_entry {
    // Reads the sheet from `source`. Nothing when the entry is no track of it, or no longer.
    static std::optional<cue_entry> locate(stream* source, const list_info* entry);

    std::wstring path() const;
    std::wstring audio_path() const;
    // In seconds, given those of the whole audio file. Not positive for a track that lies outside it.
    double length(double file_duration) const;

    std::wstring sheet_path;
    cue_track track;
};

// The tag of an audio file, together with the stream that it reads.
struct audio_file {
    static std::optional<audio_file> open(const std::wstring& path, bool main_player);

    component_ptr<stream> source;
    component_ptr<tag> fields;
    format_info format;
};
