/*
 * Builds the text of a cue sheet in memory and then writes it in one go. The tracks are first cut
 * to the number a sheet can hold, then one encoding is chosen for the whole text, then the values
 * shared by the tracks are written at the top. The loop over the tracks writes only what the top
 * has not already said, and keeps a running start that begins anew at each FILE line.
 * write_track_sheet adds only the choice of the file name and the writing.
 */
#include "track/track_sheet_writer.h"

#include "common/core/file_replacement.h"
#include "common/core/paths.h"
#include "common/core/text.h"
#include "shared/cue_sheet/cue_text.h"

#include <algorithm>

namespace {

using text_field = std::wstring list_info::*;

// A field that every track shares, which the sheet then says once for all.
bool is_common(std::span<const list_info> tracks, text_field field) {
    // Needs at least one track, as do the overloads below. A track with an empty text makes the
    // field uncommon, so the top of the sheet does not lend it the text of the others.
    return !(tracks[0].*field).empty() && std::ranges::all_of(tracks, [&](const list_info& track) {
        return equal_ignoring_case(track.*field, tracks[0].*field);
    });
}

// Here 0 means that there is no value, so a shared 0 is not written.
bool is_common(std::span<const list_info> tracks, double list_info::*field) {
    return tracks[0].*field != 0 &&
           std::ranges::all_of(tracks, [&](const list_info& track) { return track.*field == tracks[0].*field; });
}

// The same album gain on every track, a gain of 0 dB included.
bool is_common_gain(std::span<const list_info> tracks) {
    return std::ranges::all_of(tracks, [&](const list_info& track) {
        return list_info::has_gain(track.album_gain) && track.album_gain == tracks[0].album_gain;
    });
}

// One name or text that the code page cannot hold is enough to turn the whole sheet to UTF-8,
// since a sheet has a single encoding.
bool fits_code_page(std::span<const std::wstring> file_names, std::span<const list_info> tracks) {
    for (const std::wstring& name : file_names)
        if (!fits_ansi(name))
            return false;
    return std::ranges::all_of(tracks, [](const list_info& track) { return fits_code_page(track); });
}

// Collects the lines and turns each value into the encoding fixed at construction. Commands and
// indents are plain ASCII and go in unchanged.
class sheet_text {
public:
    explicit sheet_text(bool utf8) : utf8_(utf8) {
        if (utf8)
            bytes_ = "\xEF\xBB\xBF";
    }

    // An empty value leaves the command alone on its line, with no blank after it.
    void line(std::string_view indent, std::string_view command, std::wstring_view value = {}) {
        bytes_.append(indent).append(command);
        if (!value.empty())
            bytes_.append(" ").append(utf8_ ? to_utf8(value) : to_ansi(value));
        bytes_ += "\r\n";
    }
    // Quoted when it has a blank, so that the reader takes all of it.
    void word_line(std::string_view indent, std::string_view command, std::wstring_view value) {
        line(indent, command, value.find(L' ') == value.npos ? cue_value(std::wstring(value)) : cue_quoted(value));
    }
    // The format must take exactly one double, and text that does not fit the buffer is cut by
    // snprintf.
    void number_line(std::string_view indent, std::string_view command, const char* format, double value) {
        char text[32];
        std::snprintf(text, sizeof text, format, value);
        bytes_.append(indent).append(command).append(" ").append(text).append("\r\n");
    }

    std::string bytes_;

private:
    bool utf8_;
};

} // namespace

std::string track_sheet_bytes(std::span<const std::wstring> file_names, std::span<const list_info> tracks, bool utf8,
                              const file_offsets& offsets) {
    // The checks below read tracks[0], so an empty list must leave here.
    if (tracks.empty())
        return {};
    // Cut before anything is compared, so the texts of dropped tracks neither spoil a common value
    // nor force UTF-8.
    tracks = tracks.first(std::min(tracks.size(), most_sheet_tracks));
    sheet_text sheet(utf8 || !fits_code_page(file_names, tracks));

    const bool common_genre = is_common(tracks, &list_info::genre), common_date = is_common(tracks, &list_info::date),
               common_artist = is_common(tracks, &list_info::artist),
               common_album = is_common(tracks, &list_info::album), common_gain = is_common_gain(tracks),
               common_peak = is_common(tracks, &list_info::album_peak);
    if (common_genre)
        sheet.word_line("", "REM GENRE", tracks[0].genre);
    if (common_date)
        sheet.word_line("", "REM DATE", tracks[0].date);
    if (common_artist)
        sheet.line("", "PERFORMER", cue_quoted(tracks[0].artist));
    if (common_album)
        sheet.line("", "TITLE", cue_quoted(tracks[0].album));
    if (common_gain)
        sheet.number_line("", "REM REPLAYGAIN_ALBUM_GAIN", "%.2f dB", list_info::printable_gain(tracks[0].album_gain));
    if (common_peak)
        sheet.number_line("", "REM REPLAYGAIN_ALBUM_PEAK", "%.6f", tracks[0].album_peak);

    // When there are fewer names than tracks, the last name serves the remaining ones: with two
    // names, the tracks from index 1 on share the second.
    auto file_name = [&](std::size_t index) -> std::wstring_view {
        if (file_names.empty())
            return {};
        return file_names[std::min(index, file_names.size() - 1)];
    };
    double start = 0;
    for (std::size_t index = 0; index < tracks.size(); ++index) {
        const list_info& track = tracks[index];
        // A change of letter case alone does not begin a new file.
        if (index == 0 || !equal_ignoring_case(file_name(index), file_name(index - 1))) {
            sheet.line("", "FILE", cue_quoted(file_name(index)) + L" " + cue_file_type(file_name(index)));
            // The keys of offsets must be lower case, or they are not found and the file begins at
            // 0.
            const auto offset = offsets.find(lower_case(file_name(index)));
            start = offset == offsets.end() ? 0 : offset->second;
        }
        char number[24];
        // The cut to 99 tracks keeps the number at two digits; the line is then 18 characters and
        // fits with its ending zero.
        std::snprintf(number, sizeof number, "  TRACK %02d AUDIO\r\n", int(index + 1));
        sheet.bytes_ += number;
        if (!track.title.empty())
            sheet.line("    ", "TITLE", cue_quoted(track.title));
        if (!common_artist && !track.artist.empty())
            sheet.line("    ", "PERFORMER", cue_quoted(track.artist));
        if (!common_genre && !track.genre.empty())
            sheet.word_line("    ", "REM GENRE", track.genre);
        if (!common_date && !track.date.empty())
            sheet.word_line("    ", "REM DATE", track.date);
        if (list_info::has_gain(track.track_gain))
            sheet.number_line("    ", "REM REPLAYGAIN_TRACK_GAIN", "%.2f dB",
                              list_info::printable_gain(track.track_gain));
        if (track.track_peak != 0)
            sheet.number_line("    ", "REM REPLAYGAIN_TRACK_PEAK", "%.6f", track.track_peak);
        // Tracks of 100 and 50 s in one file, then one in another, start at 0, 100 and 0. With an
        // offset of 5 for the first file they start at 5, 105 and 0.
        sheet.bytes_ += "    INDEX 01 " + cue_time(start) + "\r\n";
        start += track.length;
    }
    // A member of a local object is not moved by itself on return; without the move the whole text
    // would be copied.
    return std::move(sheet.bytes_);
}

bool write_track_sheet(const std::wstring& path, std::span<const std::wstring> file_names,
                       std::span<const list_info> tracks, bool utf8, const file_offsets& offsets) {
    // Built before the path is touched, so a list without tracks leaves an existing sheet alone.
    const std::string bytes = track_sheet_bytes(file_names, tracks, utf8, offsets);
    if (bytes.empty())
        return false;
    const std::wstring_view name = file_name_of(path);
    // Searched in the file name only, so a dot in a folder name is not taken for an extension. For
    // "C:\a\b.txt" the kept part is 10 - 5 + 1 = 6 characters, "C:\a\b".
    const std::size_t dot = name.rfind(L'.');
    const std::wstring sheet_path =
        dot == name.npos ? path + L".cue" : path.substr(0, path.size() - name.size() + dot) + L".cue";
    return write_file(sheet_path, bytes);
}
