// The track editor's list of tracks, the edits that change it, and the history of its states. A track's only time is
// its length; it starts where the tracks before it end. The audio is never touched. Plain values; UI thread.
#pragma once

#include "contracts/list_info.h"

#include <optional>
#include <string>
#include <vector>

using track_list = std::vector<list_info>;

// Seconds from the start of the list.
double start_of(const track_list& tracks, std::size_t index);
// "hh:mm:ss.mmm", the hours as long as they need.
std::wstring edit_time_text(double seconds);
// The middle part of each "number|file|sheet" path, or the whole path where it has no such parts.
std::vector<std::wstring> sheet_file_names(const track_list& tracks);
// Each path becomes "nn|file|sheet" with its position from 1.
void renumber(track_list& tracks);

// Each is nothing when it does not apply.
std::optional<track_list> split_track(const track_list& tracks, std::size_t index, double position);
// `keep_first`: the track absorbs the next one; otherwise the next one absorbs it, from its start.
std::optional<track_list> merge_with_next(const track_list& tracks, std::size_t index, bool keep_first);
// Field 0 title, 1 artist, 2 album, 3 date, 4 genre.
std::optional<track_list> set_text_field(const track_list& tracks, std::size_t index, int field, std::wstring value);

struct times_edit {
    std::optional<track_list> tracks;
    const wchar_t* refusal = nullptr; // why not, for the user
};
// New start and length texts, "h:mm:ss.mmm", for one track; the neighbours give and take the difference.
times_edit set_track_times(const track_list& tracks, std::size_t index, const std::wstring& start_text,
                           const std::wstring& length_text);

// The states of the list, the last being the current one, and those that undo took back.
class track_history {
public:
    // Both stacks start again from this state.
    void restart(track_list loaded);
    // A new state; what was undone stays for redo.
    void commit(track_list changed);
    bool undo(); // keeps the first two states
    bool redo();
    void forget(); // only the current state stays

    bool empty() const { return states_.empty(); }
    std::size_t depth() const { return states_.size(); }
    const track_list& current() const { return states_.back(); }

private:
    std::vector<track_list> states_, undone_;
};
