// What the tests of the players and playlists share: a listener's journal, a list view and a toy track format.
#pragma once

#include "common/core/core.h"
#include "common/core/text.h"
#include "contracts/play_manager.h"
#include "tests/kit/files.h"
#include "tests/kit/libraries.h"

#include <gmock/gmock.h>

#include <functional>
#include <string>
#include <vector>

using texts = std::vector<std::wstring>;

inline play_manager& main_player() {
    return *core::get_player(true);
}

inline playlist& active_list() {
    return *main_player().get_active_playlist();
}

// What the player's listener has heard since the last call, such as "inserted 2 a": entries by title, lists by name.
texts take_reports(int player_id = main_player_id);
// Runs whenever a track is added to a list of the main player.
inline std::function<void()> when_track_added;

// The state of the main list's view.
struct view_state {
    std::vector<int> selected_rows;
    int top_row = 0;
};
inline view_state shown;

// A file whose lines "NAME=value" are its tag; its title is its name. It plays for 90 seconds.
std::wstring toy_track(const std::wstring& name, const std::string& fields = "");

// Appends a toy track for each letter.
void add_tracks(playlist& list, std::wstring_view letters);
void add_records(playlist& list, std::vector<list_info> records);
std::wstring id_at(playlist& list, int row);
texts column(playlist& list, std::wstring list_info::*field);
// All titles in one text.
std::wstring titles_of(const std::vector<list_info*>& entries);

// Closes the message boxes that appear while it lives, and keeps their texts.
class message_boxes {
public:
    message_boxes();
    ~message_boxes();
    static inline texts seen;

private:
    UINT_PTR timer_;
};
