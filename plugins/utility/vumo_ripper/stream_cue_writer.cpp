/*
 * Builds a cue sheet in memory from two parallel lists, titles and start times, and then writes it
 * beside the audio file in one go. The encoding is settled before the first line is added, because
 * a single text outside the code page turns the whole sheet to UTF-8.
 */
#include "plugins/utility/vumo_ripper/stream_cue_writer.h"

#include "common/core/file_replacement.h"
#include "common/core/text.h"
#include "shared/cue_sheet/cue_text.h"

#include <windows.h>

#include <algorithm>

namespace {

// "TRACK %02d" has room for two digits, so 99 is the last number that fits.
constexpr std::size_t most_tracks = 99;

// A title that the code page cannot hold would be written as "?": then the whole sheet is UTF-8 with the mark, which
// readers take as such.
class sheet_text {
public:
    explicit sheet_text(bool utf8) : utf8_(utf8), bytes_(utf8 ? utf8_bom : "") {}
    void line(const std::wstring& text) { bytes_ += (utf8_ ? to_utf8(text) : to_ansi(text)) + "\r\n"; }
    const std::string& bytes() const { return bytes_; }

private:
    bool utf8_;
    std::string bytes_;
};

} // namespace

std::wstring stream_cue_path(const std::wstring& audio_path) {
    const std::size_t dot = audio_path.rfind(L'.');
    const std::size_t slash = audio_path.rfind(L'\\');
    // A dot counts only after the last backslash: "C:\a.b\song" has no extension and gives
    // "C:\a.b\song.cue", not "C:\a.cue".
    const bool has_extension = dot != std::wstring::npos && (slash == std::wstring::npos || dot > slash);
    return (has_extension ? audio_path.substr(0, dot) : audio_path) + L".cue";
}

bool write_stream_cue(const std::wstring& audio_path, const std::wstring& station,
                      const std::vector<std::wstring>& titles, const std::vector<double>& times) {
    const std::wstring sheet_path = stream_cue_path(audio_path);
    if (GetFileAttributesW(sheet_path.c_str()) != INVALID_FILE_ATTRIBUTES)
        return false;
    // Without a backslash `rfind` gives npos, and npos + 1 wraps to 0, so the whole path is the
    // name.
    const std::wstring file_name = audio_path.substr(audio_path.rfind(L'\\') + 1);
    // The shorter list sets the count, so both can be indexed up to it.
    const std::size_t count = std::min({titles.size(), times.size(), most_tracks});
    const bool fits =
        fits_ansi(station) && fits_ansi(file_name) &&
        std::all_of(titles.begin(), titles.begin() + count, [](const auto& title) { return fits_ansi(title); });
    sheet_text sheet(!fits);
    if (!station.empty())
        sheet.line(L"TITLE " + cue_quoted(station));
    sheet.line(L"FILE " + cue_quoted(file_name) + L" " + cue_file_type(file_name));
    for (std::size_t index = 0; index < count; ++index) {
        sheet.line(format_wide(L"  TRACK %02d AUDIO", int(index + 1)));
        if (!titles[index].empty())
            sheet.line(L"    TITLE " + cue_quoted(titles[index]));
        sheet.line(L"    INDEX 01 " + from_utf8(cue_time(std::max(0.0, times[index]))));
    }
    file_replacement file(sheet_path.c_str());
    file.write(sheet.bytes());
    return file.commit();
}
