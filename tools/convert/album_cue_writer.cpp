/*
 * Turns the source tracks joined in one audio file into cue sheet text and writes that text beside
 * the file. album_cue_text settles the encoding and the shared values before the first line goes
 * out, then places the tracks by a running sum of their lengths. write_album_cue_sheet stores the
 * finished bytes as they are, and takes empty bytes to mean that there is nothing to write.
 */
#include "tools/convert/album_cue_writer.h"

#include "common/core/file_replacement.h"
#include "common/core/files.h"
#include "common/core/paths.h"
#include "common/core/text.h"
#include "common/core/utility.h"
#include "shared/cue_sheet/cue_text.h"

#include <algorithm>

namespace {

constexpr std::size_t most_tracks = 99;

using text_field = std::wstring list_info::*;

// Needs at least one track, since the first is the measure for the rest. "Rock" and "rock" count
// as shared, and the first track's spelling is the one written. An empty first value is not
// shared, even when all are empty.
bool is_shared(std::span<const list_info* const> tracks, text_field field) {
    return !(tracks[0]->*field).empty() && std::ranges::all_of(tracks, [&](const list_info* track) {
        return equal_ignoring_case(track->*field, tracks[0]->*field);
    });
}

class sheet_text {
public:
    explicit sheet_text(bool utf8) : utf8_(utf8) {
        if (utf8)
            bytes_ = utf8_bom;
    }
    void line(std::string_view indent, std::string_view command, std::wstring_view value) {
        bytes_.append(indent).append(command).append(" ").append(utf8_ ? to_utf8(value) : to_ansi(value));
        bytes_ += "\r\n";
    }
    void line(std::string_view text) { bytes_.append(text).append("\r\n"); }
    // Public so that the finished text can be moved out without a copy.
    std::string bytes_;

private:
    bool utf8_;
};

} // namespace

std::string album_cue_text(const std::wstring& audio_path, std::span<const list_info* const> tracks, bool utf8) {
    if (tracks.empty())
        return {};
    // Cut before the checks below, so a hundredth track can neither force UTF-8 nor stop a value
    // from being shared.
    tracks = tracks.first(std::min(tracks.size(), most_tracks));
    // A name or a text that the code page cannot hold would be written as "?", and the sheet would name no file.
    utf8 = utf8 || !fits_ansi(file_name_of(audio_path)) ||
           !std::ranges::all_of(tracks, [](const list_info* track) { return fits_code_page(*track); });
    sheet_text sheet(utf8);
    // These flags send a value either to the head or to the tracks, never to both. Albums that
    // differ are left out, since TITLE under a track holds the track's own title.
    const bool shared_genre = is_shared(tracks, &list_info::genre), shared_date = is_shared(tracks, &list_info::date),
               shared_artist = is_shared(tracks, &list_info::artist),
               shared_album = is_shared(tracks, &list_info::album);
    if (shared_genre)
        sheet.line("", "REM GENRE", cue_value(tracks[0]->genre));
    if (shared_date)
        sheet.line("", "REM DATE", cue_value(tracks[0]->date));
    if (shared_artist)
        sheet.line("", "PERFORMER", cue_quoted(tracks[0]->artist));
    if (shared_album)
        sheet.line("", "TITLE", cue_quoted(tracks[0]->album));
    sheet.line("", "FILE", cue_quoted(file_name_of(audio_path)) + L" " + cue_file_type(file_name_of(audio_path)));

    double start = 0;
    for (std::size_t index = 0; index < tracks.size(); ++index) {
        const list_info& track = *tracks[index];
        char number[24];
        std::snprintf(number, sizeof number, "  TRACK %02d AUDIO", int(index + 1));
        sheet.line(number);
        if (!track.title.empty())
            sheet.line("    ", "TITLE", cue_quoted(track.title));
        if (!shared_artist && !track.artist.empty())
            sheet.line("    ", "PERFORMER", cue_quoted(track.artist));
        if (!shared_genre && !track.genre.empty())
            sheet.line("    ", "REM GENRE", cue_value(track.genre));
        if (!shared_date && !track.date.empty())
            sheet.line("    ", "REM DATE", cue_value(track.date));
        sheet.line("    INDEX 01 " + cue_time(start));
        // Lengths of 200.5 and 180 put the third track at 380.5. A negative length counts as zero,
        // so a start never falls behind the one before.
        start += std::max(track.length, 0.0);
    }
    // A member of a local object is not moved on return by itself, so the move is spelled out.
    return std::move(sheet.bytes_);
}

std::wstring write_album_cue_sheet(const std::wstring& audio_path, std::span<const list_info* const> tracks,
                                   bool utf8) {
    const std::string bytes = album_cue_text(audio_path, tracks, utf8);
    if (bytes.empty())
        return {};
    const std::wstring_view name = file_name_of(audio_path);
    // Searched in the name alone, so a dot in a folder is not taken for the extension. For
    // "C:\out\mix.flac" the cut is at 15 - 8 + 3 = 10, which leaves "C:\out\mix".
    const std::size_t dot = name.rfind(L'.');
    const std::wstring stem =
        dot == name.npos ? audio_path : audio_path.substr(0, audio_path.size() - name.size() + dot);
    const std::wstring path = utility::make_file_path((stem + L".cue").c_str()).wstr();
    return write_file(path, bytes) ? path : std::wstring();
}
