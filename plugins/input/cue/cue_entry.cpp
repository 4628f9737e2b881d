/*
 * Resolves a playlist entry that stands for one track of a CUE sheet, and opens the audio file
 * behind it. An entry's path holds the track number, the audio file and the sheet's path,
 * separated by bars; locate reads that form and path() writes it.
 */
#include "plugins/input/cue/cue_entry.h"

#include "common/core/core.h"
#include "common/core/paths.h"
#include "common/core/text.h"

namespace {

bool is_absolute(std::wstring_view path) {
    return path.starts_with(L"\\\\") || (path.size() > 2 && path[1] == L':');
}

} // namespace

std::optional<cue_entry> cue_entry::locate(stream* source, const list_info* entry) {
    if (!source || !entry || !entry->subtrack)
        return std::nullopt;
    auto parts = split(entry->path, L'|');
    if (parts.size() != 3)
        return std::nullopt;
    cue_sheet sheet = cue_sheet::parse(*source);
    const cue_track* track = sheet.find(parse_int(parts[0]).value_or(0), parts[1]);
    // A track whose start is negative is refused like one that was not found.
    if (!track || track->start < 0)
        return std::nullopt;
    // The track is copied because the sheet it points into ends with this function.
    return cue_entry{std::wstring(parts[2]), *track};
}

std::wstring cue_entry::path() const {
    return format_wide(L"%02d|%s|%s", track.number, track.file, sheet_path);
}

std::wstring cue_entry::audio_path() const {
    return is_absolute(track.file) ? track.file : join_path(folder_of(sheet_path), track.file);
}

double cue_entry::length(double file_duration) const {
    // Without an end, the track runs to the end of the file: start 180 in a file of 400 seconds
    // gives 220.
    return track.end.value_or(file_duration) - track.start;
}

std::optional<audio_file> audio_file::open(const std::wstring& path, bool main_player) {
    list_info record{.path = path};
    auto source = core::create_stream(path.c_str(), main_player);
    auto fields = source ? core::create_tag(source.get(), &record) : nullptr;
    const format_info* format = fields ? fields->get_format() : nullptr;
    if (!format)
        return std::nullopt;
    return audio_file{std::move(source), std::move(fields), *format};
}
