/*
 * Synthesises sounds, writes them as WAV files by hand, and hands those to command-line encoders
 * for the other formats. Each result gets a fresh path in the temporary folder, so fixtures do not
 * overwrite one another until `named` moves one to a chosen place.
 */
#include "tests/kit/fixtures.h"

#include "common/core/text.h"
#include "tests/kit/files.h"

#include <windows.h>

#include <stdexcept>

namespace kit::fixtures {
namespace {

// Lowest byte first; the cast keeps just the low eight bits of each shift. 44100 in 4 bytes gives
// 44 AC 00 00.
std::string little_endian(size_t value, int size) {
    std::string bytes;
    for (int index = 0; index < size; ++index)
        bytes.push_back(static_cast<char>(value >> 8 * index));
    return bytes;
}

} // namespace

sound default_sound() {
    return tones({440, 1000}, 1);
}

std::wstring encoded(std::wstring_view extension, const sound& source, const command& options) {
    std::wstring path = unique_temp_path(extension);
    // ffmpeg applies options to the file named after them, so the caller's must stand between the
    // input and the output path. The bitexact flags keep its version out of the file.
    output_of(command{"ffmpeg", "-v", "error", "-i", wav(source), "-fflags", "+bitexact", "-flags:a", "+bitexact"} +
              options + command{path});
    return path;
}

std::wstring wav(const sound& source) {
    const std::string data = to_pcm(source);
    const int frame_size = 2 * source.channels;
    const std::string format = little_endian(1, 2) + little_endian(source.channels, 2) + little_endian(source.rate, 4) +
                               little_endian(source.rate * frame_size, 4) + little_endian(frame_size, 2) +
                               little_endian(16, 2);
    // Sizes follow from the bodies, so the inner chunks must be complete first: with 1000 bytes of
    // data, the outer size is 1036. Samples of 16 bits keep the data's length even, so no padding
    // is needed.
    auto chunk = [](const char* id, const std::string& body) { return id + little_endian(body.size(), 4) + body; };
    std::wstring path = unique_temp_path(L"wav");
    write_file(path, chunk("RIFF", "WAVE" + chunk("fmt ", format) + chunk("data", data)));
    return path;
}

std::wstring mp3(const sound& source) {
    return encoded(L"mp3", source, {"-b:a", "128k", "-write_xing", 0, "-id3v2_version", 0});
}

std::wstring ogg(const fields& comments, const sound& source) {
    // Shared by all calls in the process and raised atomically, so threads get different numbers
    // too.
    static LONG serial;
    std::wstring path = unique_temp_path(L"ogg");
    command words{"oggenc", "--quiet", "--utf8", "--serial", static_cast<int>(InterlockedIncrement(&serial))};
    for (const auto& [name, value] : comments)
        words = words + command{"--comment", name + '=' + value};
    output_of(words + command{"--output", path, wav(source)});
    return path;
}

std::wstring mpc(const sound& source) {
    std::wstring path = unique_temp_path(L"mpc");
    output_of({"mpcenc", "--silent", wav(source), path});
    return path;
}

std::wstring zip(const std::vector<std::pair<std::wstring, std::wstring>>& members) {
    std::wstring folder = unique_temp_path(L"members"), path = unique_temp_path(L"zip");
    command names;
    for (const auto& [name, file] : members) {
        // Lays the members out in a folder of their own, with backslashes for Windows; the
        // archive's names take slashes instead.
        write_file(folder + L'\\' + replace_all(name, L"/", L"\\"), read_file(file));
        names.push_back(replace_all(name, L"\\", L"/"));
    }
    // zip runs inside that folder so that it stores relative names. `--no-wild` takes characters
    // such as "*" and "[" literally, and "--" allows a name that begins with a dash.
    output_of(command{"env", "--chdir", folder, "zip", "--quiet", "--no-wild", path, "--"} + names);
    return path;
}

// The fixture's old path is gone afterwards, and a file already at the new one is replaced.
std::wstring named(std::wstring_view name, const std::wstring& fixture) {
    std::wstring path = temp_path(name);
    if (!MoveFileExW(fixture.c_str(), path.c_str(), MOVEFILE_REPLACE_EXISTING))
        throw std::runtime_error("cannot move a fixture to " + to_utf8(path));
    return path;
}

} // namespace kit::fixtures
