// What independent tools make of a file.
#pragma once

#include "tests/kit/fixtures.h"

namespace kit {
namespace ffmpeg {

// At the file's own rate and channels. The options precede the input: `{"-f", "spdif"}`.
sound decode(const std::wstring& file, const command& input_options = {});
// Of the audio packets: equal before and after a change that leaves the audio alone.
std::string audio_checksum(const std::wstring& file);
// One of ffprobe's entries, such as "stream=codec_name", "stream=bit_rate" or "format=duration".
std::string probe(const std::wstring& file, const std::string& entry);

} // namespace ffmpeg

namespace mutagen {

// The file's tag under the format's own names ("TITLE", "TIT2", "©nam"), in mutagen's order, a row for each value.
// Binary values read "<N bytes>".
kit::fields fields(const std::wstring& file);
// The same for the APE tag of a file of any format.
kit::fields ape_fields(const std::wstring& file);

} // namespace mutagen

namespace xmllint {

bool accepts(const std::wstring& file);
// The value of an expression as text, in UTF-8: "//track[2]/@path", "count(//track)".
std::string xpath(const std::wstring& file, const std::string& expression);

} // namespace xmllint

// cueprint and cuebreakpoints, readers of cue sheets that nobody here wrote. They know no byte-order mark, so a leading
// one is left out; the texts are the sheet's bytes otherwise, in its own encoding.
namespace cuetools {
struct reading {
    std::string title;                    // of the disc
    std::vector<std::string> tracks;      // "NUMBER|TITLE|PERFORMER"
    std::vector<std::string> breakpoints; // "m:ss.ff" where each track after the first begins
};
// Throws when either reader complains of the sheet.
reading read(const std::wstring& sheet);
} // namespace cuetools
} // namespace kit
