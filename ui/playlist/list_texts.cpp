/*
 * Formats lengths as clock text, finds an unused playlist name and words a failed save.
 */
#include "ui/playlist/list_texts.h"

#include <algorithm>
#include <climits>

#include "common/core/text.h"

namespace {

// The bounds keep the cast defined, since a double beyond int has no valid conversion. NaN fails
// both comparisons and gives 0.
int whole_seconds(double seconds) {
    return seconds >= 0 && seconds < INT_MAX ? static_cast<int>(seconds) : 0;
}

} // namespace

std::wstring minutes_text(double seconds) {
    const int whole = whole_seconds(seconds);
    return format_wide(L"%02d:%02d", whole / 60, whole % 60);
}

std::wstring hours_text(double seconds) {
    const int whole = whole_seconds(seconds);
    return format_wide(L"%02d:%02d:%02d", whole / 3600, whole / 60 % 60, whole % 60);
}

std::wstring free_playlist_name(const std::vector<std::wstring>& taken) {
    std::wstring name = plain_playlist_name;
    // If the plain name and "(2)" are taken, the result ends in "(3)". A gap is filled first.
    for (int number = 2; std::ranges::count(taken, name) > 0; ++number)
        name = format_wide(L"%s (%d)", plain_playlist_name, number);
    return name;
}

job_tally failed_list_save(const std::wstring& path, DWORD error) {
    // An error of 0 says nothing about the cause, so a general reason stands in.
    return {.total = 1, .failure = error ? write_failure_reason(path, error) : L"파일에 쓰지 못했습니다"};
}
