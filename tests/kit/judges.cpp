#include "tests/kit/judges.h"

#include "common/core/text.h"
#include "tests/kit/files.h"

#include <bit>
#include <stdexcept>

namespace kit {
namespace {

std::string without_last_line_break(std::string text) {
    if (text.ends_with('\n'))
        text.pop_back();
    return text;
}

// `tags` is a Python expression of `path`.
fields mutagen_fields(const std::string& tags, const std::wstring& file) {
    const std::string listing = python(R"(
import mutagen, mutagen.apev2
path = sys.argv[1]
tags = )" + tags + R"( or {}
for name, values in tags if isinstance(tags, list) else tags.items():
    values = getattr(values, "text", values)
    for value in values if isinstance(values, (list, mutagen.apev2.APETextValue)) else [values]:
        value = getattr(value, "data", getattr(value, "value", value))
        print(name, f"<{len(value)} bytes>" if isinstance(value, bytes) else value, sep="\0", end="\0")
)",
                                       {file});
    const auto parts = split(listing, '\0');
    fields found;
    for (size_t index = 0; index + 1 < parts.size(); index += 2)
        found.emplace_back(parts[index], parts[index + 1]);
    return found;
}

} // namespace

sound ffmpeg::decode(const std::wstring& file, const command& input_options) {
    // The header of an AU file is the simplest that tells the rate and the channels.
    const std::string au = output_of(command{"ffmpeg", "-v", "error"} + input_options +
                                     command{"-i", file, "-map", "0:a:0", "-c:a", "pcm_f64be", "-f", "au", "-"});
    auto big_endian = [&](size_t offset, size_t size) {
        unsigned long long value = 0;
        for (char byte : std::string_view(au).substr(offset, size))
            value = value << 8 | static_cast<unsigned char>(byte);
        return value;
    };
    sound decoded{static_cast<int>(big_endian(16, 4)), static_cast<int>(big_endian(20, 4))};
    for (size_t offset = big_endian(4, 4); offset < au.size(); offset += sizeof(double))
        decoded.samples.push_back(std::bit_cast<double>(big_endian(offset, sizeof(double))));
    return decoded;
}

std::string ffmpeg::audio_checksum(const std::wstring& file) {
    return output_of({"ffmpeg", "-v", "error", "-i", file, "-map", "0:a", "-c", "copy", "-f", "md5", "-"});
}

std::string ffmpeg::probe(const std::wstring& file, const std::string& entry) {
    return without_last_line_break(output_of({"ffprobe", "-v", "error", "-select_streams", "a:0", "-show_entries",
                                              entry, "-of", "default=noprint_wrappers=1:nokey=1", file}));
}

fields mutagen::fields(const std::wstring& file) {
    return mutagen_fields("mutagen.File(path).tags", file);
}

fields mutagen::ape_fields(const std::wstring& file) {
    return mutagen_fields("mutagen.apev2.APEv2File(path).tags", file);
}

bool xmllint::accepts(const std::wstring& file) {
    return run({"xmllint", "--noout", file}).exit_code == 0;
}

cuetools::reading cuetools::read(const std::wstring& sheet) {
    std::string bytes = read_file(sheet);
    if (bytes.starts_with(utf8_bom))
        bytes.erase(0, utf8_bom.size());
    const std::wstring copy = temp_file(L"cuetools.cue", bytes);
    auto lines_of = [&](const command& words) {
        const tool_result result = run(words);
        if (result.exit_code != 0 || !result.errors.empty())
            throw std::runtime_error(words.front().text + " refused the sheet: " + result.errors);
        std::vector<std::string> lines;
        for (std::string_view line : split(std::string_view(result.output), '\n'))
            lines.emplace_back(line);
        if (!lines.empty() && lines.back().empty())
            lines.pop_back();
        return lines;
    };
    std::vector<std::string> printed = lines_of({"cueprint", "-d", "%T\n", "-t", "%n|%t|%p\n", copy});
    reading found{.title = printed.empty() ? "" : printed.front(),
                  .tracks = {},
                  .breakpoints = lines_of({"cuebreakpoints", copy})};
    found.tracks.assign(printed.begin() + !printed.empty(), printed.end());
    return found;
}

std::string xmllint::xpath(const std::wstring& file, const std::string& expression) {
    return without_last_line_break(output_of({"xmllint", "--xpath", "string(" + expression + ")", file}));
}

} // namespace kit
