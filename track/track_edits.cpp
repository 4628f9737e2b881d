/*
 * Makes edited copies of a track list and keeps a stack of its states. The edit functions leave
 * the list they are given as it is and return either a whole new list or none; of the list
 * functions, only renumber changes its argument. Starts are summed from the lengths and stored
 * nowhere, so moving a track's start means changing the length of the track before it. A returned
 * list can go to track_history::commit, where the last state is the current one.
 */
#include "track/track_edits.h"

#include "common/core/text.h"

#include <cwchar>
#include <numeric>

namespace {

// The place in this table is the field number that set_text_field takes, so a new order here
// changes what those numbers mean.
constexpr std::wstring list_info::*text_fields[] = {&list_info::title, &list_info::artist, &list_info::album,
                                                    &list_info::date, &list_info::genre};

struct clock_time {
    int hours, minutes, seconds, milliseconds;

    // The %d in parse_clock accepts a sign, so negative parts can reach this check. Hours have no
    // upper limit.
    bool in_range() const {
        return hours >= 0 && minutes >= 0 && seconds >= 0 && milliseconds >= 0 && minutes < 60 && seconds < 60 &&
               milliseconds <= 999;
    }
    // 1:02:03.5 is 3723 s and 5 ms, so 3723005 * 0.001 = 3723.005.
    double in_seconds() const { return ((hours * 3600.0 + minutes * 60 + seconds) * 1000 + milliseconds) * 0.001; }
};

// "h:m:s.ms", where the last number counts milliseconds whatever its digits.
std::optional<clock_time> parse_clock(const std::wstring& text) {
    clock_time time{};
    // All four numbers must be there; text after them is not looked at.
    if (std::swscanf(text.c_str(), L"%d:%d:%d.%d", &time.hours, &time.minutes, &time.seconds, &time.milliseconds) < 4)
        return std::nullopt;
    return time;
}

double total_of(const track_list& tracks) {
    return std::accumulate(tracks.begin(), tracks.end(), 0.0,
                           [](double sum, const list_info& track) { return sum + track.length; });
}

} // namespace

// An index of tracks.size() or more gives the total length, which is the end of the last track.
double start_of(const track_list& tracks, std::size_t index) {
    double start = 0;
    for (std::size_t before = 0; before < index && before < tracks.size(); ++before)
        start += tracks[before].length;
    return start;
}

std::wstring edit_time_text(double seconds) {
    // The fraction is cut to milliseconds, not rounded: 3723.5 gives 01:02:03.500 and 1.9996 gives
    // 00:00:01.999.
    const auto whole = static_cast<long long>(seconds);
    return format_wide(L"%02lld:%02d:%02d.%03d", whole / 3600, int(whole / 60 % 60), int(whole % 60),
                       int((seconds - double(whole)) * 1000));
}

std::vector<std::wstring> sheet_file_names(const track_list& tracks) {
    std::vector<std::wstring> names;
    for (const list_info& track : tracks) {
        auto parts = split(track.path, L'|');
        names.emplace_back(parts.size() == 3 ? parts[1] : std::wstring_view(track.path));
    }
    return names;
}

void renumber(track_list& tracks) {
    for (std::size_t index = 0; index < tracks.size(); ++index) {
        auto parts = split(tracks[index].path, L'|');
        std::wstring file(parts.size() > 1 ? parts[1] : L""), sheet(parts.size() > 2 ? parts[2] : L"");
        // The old number is dropped: "05|a.mp3|a.cue" in second place becomes "02|a.mp3|a.cue".
        tracks[index].path = format_wide(L"%02d|%s|%s", int(index + 1), file, sheet);
    }
}

std::optional<track_list> split_track(const track_list& tracks, std::size_t index, double position) {
    // The negated comparison also refuses a position that is not a number.
    if (index >= tracks.size() || !(tracks[index].length - position > 0) || position < 0)
        return std::nullopt;
    track_list changed = tracks;
    // The second part keeps the artist, album and file of the first. A track of 100 s split at 30
    // gives 30 and 70.
    list_info second = changed[index];
    second.length = changed[index].length - position;
    second.title.clear();
    changed[index].length = position;
    changed.insert(changed.begin() + std::ptrdiff_t(index) + 1, std::move(second));
    renumber(changed);
    return changed;
}

std::optional<track_list> merge_with_next(const track_list& tracks, std::size_t index, bool keep_first) {
    if (index + 1 >= tracks.size())
        return std::nullopt;
    track_list changed = tracks;
    // Summed before the copy below overwrites the first track's length; 60 and 30 give 90
    // whichever track is kept.
    const double length = changed[index].length + changed[index + 1].length;
    if (!keep_first)
        changed[index] = changed[index + 1];
    changed[index].length = length;
    changed.erase(changed.begin() + std::ptrdiff_t(index) + 1);
    renumber(changed);
    return changed;
}

std::optional<track_list> set_text_field(const track_list& tracks, std::size_t index, int field, std::wstring value) {
    if (index >= tracks.size() || field < 0 || field >= int(std::size(text_fields)))
        return std::nullopt;
    track_list changed = tracks;
    changed[index].*text_fields[field] = std::move(value);
    return changed;
}

// Returns the first refusal it meets and copies the list only after the last check. An index past
// the end gives neither tracks nor a refusal.
times_edit set_track_times(const track_list& tracks, std::size_t index, const std::wstring& start_text,
                           const std::wstring& length_text) {
    if (index >= tracks.size())
        return {};
    const auto start = parse_clock(start_text), length = parse_clock(length_text);
    const bool first = index == 0, last = index + 1 == tracks.size();
    const double old_start = start_of(tracks, index), old_end = old_start + tracks[index].length;
    if (!start)
        return {.refusal = L"시작 시간의 형식이 잘못 되었습니다( 00:00:00.000 )"};
    if (!length)
        return {.refusal = L"재생 길이 시간의 형식이 잘못 되었습니다( 00:00:00.000 )"};
    if (!start->in_range())
        return {.refusal = L"시작 시간에서 분, 초, 밀리초의 범위를 벗어났습니다"};
    if (!length->in_range())
        return {.refusal = L"재생 길이 시간에서 분,초,밀리초의 범위를 벗어났습니다"};
    // The fixed values are compared as text with what edit_time_text gives, so the caller must
    // hand them back in that form.
    if (first && !equal_ignoring_case(start_text, edit_time_text(old_start)))
        return {.refusal = L"첫 트랙은 시작시간을 변경할 수 없습니다"};
    if (last && !equal_ignoring_case(length_text, edit_time_text(tracks[index].length)))
        return {.refusal = L"마지막 트랙은 재생 길이를 변경할 수 없습니다"};
    const double new_start = start->in_seconds();
    double new_length = length->in_seconds();
    if (!first && start_of(tracks, index - 1) >= new_start)
        return {.refusal = L"선택된 트랙 시작 시간이 이전 트랙 시작시간 보다 커야 합니다"};
    // The start at index + 2 is the end of the next track, beyond which this one may not reach.
    if (!last && start_of(tracks, index + 2) < new_start + new_length)
        return {.refusal = L"선택된 트랙 재생 종료 시간이 다음 트랙 종료시간 보다 작아야 합니다"};

    // A last track that starts later is shortened, so the list ends where it did: with lengths 60
    // and 60, a start of 70 leaves 50.
    if (last && new_start + new_length > total_of(tracks))
        new_length = total_of(tracks) - new_start;
    track_list changed = tracks;
    // With lengths 60, 60, 60, start 70 and length 40 for the middle track give moved = 10 and
    // shift = 110 - 120 = -10. The result is 70, 40, 70, and the total stays 180.
    const double moved = new_start - old_start, shift = new_start + new_length - old_end;
    if (moved != 0 && !first)
        changed[index - 1].length += moved;
    changed[index].length = new_length;
    if (shift != 0 && !last)
        changed[index + 1].length -= shift;
    return {.tracks = std::move(changed)};
}

void track_history::restart(track_list loaded) {
    states_.clear();
    undone_.clear();
    states_.push_back(std::move(loaded));
}

void track_history::commit(track_list changed) {
    states_.push_back(std::move(changed));
}

bool track_history::undo() {
    // From A, B, C this goes back to B; from A, B it does nothing.
    if (states_.size() < 3)
        return false;
    undone_.push_back(std::move(states_.back()));
    states_.pop_back();
    return true;
}

bool track_history::redo() {
    if (undone_.empty() || states_.empty())
        return false;
    states_.push_back(std::move(undone_.back()));
    undone_.pop_back();
    return true;
}

void track_history::forget() {
    // With fewer than two states undone_ is empty as well, because undo leaves at least two.
    if (states_.size() < 2)
        return;
    // Moved out first, since clear destroys the states.
    track_list kept = std::move(states_.back());
    states_.clear();
    undone_.clear();
    states_.push_back(std::move(kept));
}
