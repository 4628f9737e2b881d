/*
 * Expands the path of a cue sheet, or of one entry in it, into list records. The sheet is parsed,
 * the wanted tracks are picked, and each is joined with the format of its audio file. A track
 * whose audio cannot be opened, or which starts beyond its end, still gives a record, with just a
 * display text.
 */
#include "plugins/input/cue/cue_expander.h"

#include "common/core/core.h"
#include "common/core/paths.h"
#include "common/core/text.h"
#include "plugins/input/cue/cue_entry.h"
#include "shared/cue_sheet/cue_text.h"
#include "shared/decoding/file_names.h"

namespace {

std::vector<cue_track> tracks_named_by(const wchar_t* path, const cue_sheet& sheet) {
    auto parts = split(path, L'|');
    if (parts.size() != 3)
        return sheet.tracks;
    // A number that does not parse is looked up as 0. A miss gives an empty list, so that expand
    // returns false.
    const cue_track* track = sheet.find(parse_int(parts[0]).value_or(0), parts[1]);
    return track ? std::vector{*track} : std::vector<cue_track>();
}

list_info record_of(const cue_entry& entry, const format_info& audio) {
    list_info record = entry.track.fields;
    record.path = entry.path();
    record.subtrack = true;
    record.track = entry.track.number;
    // An index past the end of the audio ends the track before it there.
    record.length = std::max(entry.length(audio.duration), 0.0);
    // In audio of 180 seconds, a track that starts at 170 with a length of 30 is cut to 10.
    // Without a known duration nothing is cut.
    if (audio.duration > 0)
        record.length = std::min(record.length, audio.duration - entry.track.start);
    record.channels = audio.channels;
    record.samplerate = audio.samplerate;
    record.bitrate = int(audio.bitrate);
    return record;
}

} // namespace

bool cue_expander::expand(const wchar_t* path, std::vector<list_info>& tracks) {
    auto source = names_file_of(L"cue", nullptr, path) ? core::create_stream(path, false) : nullptr;
    if (!source)
        return false;

    const std::size_t earlier = tracks.size();
    std::wstring opened_path;
    std::optional<audio_file> audio;
    for (cue_track& track : tracks_named_by(path, cue_sheet::parse(*source))) {
        cue_entry entry{std::wstring(container_file_of(path)), std::move(track)};
        // Neighbouring tracks of one file share a single opening. A failed one is not tried again
        // for them either, since the path is kept with it.
        if (!equal_ignoring_case(opened_path, entry.audio_path())) {
            opened_path = entry.audio_path();
            audio = audio_file::open(opened_path, false);
        }
        // A track that cannot be had is named, and the others of the sheet still come.
        if (!audio)
            tracks.push_back({.display = opened_path});
        else if (entry.track.start >= audio->format.duration && audio->format.duration > 0)
            tracks.push_back({.display = format_wide(L"%s (%02d, %hs)", opened_path, entry.track.number,
                                                     cue_time(entry.track.start).c_str())});
        else
            tracks.push_back(record_of(entry, audio->format));
    }
    return tracks.size() > earlier;
}
