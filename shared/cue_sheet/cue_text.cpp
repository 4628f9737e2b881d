#include "shared/cue_sheet/cue_text.h"

#include "common/core/text.h"

#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstdio>

namespace {

// Removes the number from the front; 0 when there is none.
int take_number(std::string_view& text) {
    int number = 0;
    text.remove_prefix(std::from_chars(text.data(), text.data() + text.size(), number).ptr - text.data());
    return number;
}

} // namespace

std::wstring cue_value(std::wstring value) {
    for (wchar_t& letter : value)
        letter = letter == L'"' ? L'\'' : letter < L' ' ? L' ' : letter;
    return value;
}

std::wstring cue_quoted(std::wstring_view value) {
    return L'"' + cue_value(std::wstring(value)) + L'"';
}

std::string cue_time(double seconds) {
    constexpr double rounding = 1e-6; // of a frame
    auto frames = std::int64_t(std::floor(std::max(seconds, 0.0) * cue_frames_per_second + rounding));
    char text[32];
    std::snprintf(text, sizeof text, "%02lld:%02d:%02d", static_cast<long long>(frames / cue_frames_per_second / 60),
                  int(frames / cue_frames_per_second % 60), int(frames % cue_frames_per_second));
    return text;
}

double cue_seconds(std::string_view time) {
    double frames = take_number(time);
    for (int factor : {60, cue_frames_per_second}) {
        if (time.empty())
            break;
        time = trimmed(time, ":");
        frames = frames * factor + take_number(time);
    }
    return frames / cue_frames_per_second;
}

std::wstring cue_file_type(std::wstring_view file_name) {
    const std::size_t dot = file_name.rfind(L'.');
    const std::wstring_view extension = dot == file_name.npos ? L"" : file_name.substr(dot + 1);
    if (equal_ignoring_case(extension, L"mp3"))
        return L"MP3";
    if (equal_ignoring_case(extension, L"aif") || equal_ignoring_case(extension, L"aiff"))
        return L"AIFF";
    return L"WAVE";
}

bool fits_code_page(const list_info& track) {
    for (const std::wstring* text : {&track.title, &track.artist, &track.album, &track.date, &track.genre})
        if (!fits_ansi(*text))
            return false;
    return true;
}
