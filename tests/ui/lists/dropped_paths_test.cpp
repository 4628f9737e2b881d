// What a drop on the playlist window says while it adds: it counts the files that it has found, folders' included.
#include "ui/playlist/list_edits.h"

#include "common/core/add_progress.h"
#include "common/core/core.h"
#include "contracts/module.h"
#include "contracts/play_manager.h"
#include "contracts/player_listener.h"
#include "tests/kit/files.h"
#include "tests/kit/fixtures.h"
#include "tests/kit/libraries.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// How far the add said it had come as each row arrived.
std::vector<add_progress::count> counts_at_rows;

class progress_listener : public static_component<player_listener> {
    int get_player_id() override { return main_player_id; }
    void on_track_added(list_info*) override { note(); }
    void on_track_inserted(int, list_info*) override { note(); }
    void note() { counts_at_rows.push_back(add_progress::of_this_thread().value_or(add_progress::count{-1, -1})); }
};

static_component_registrar<progress_listener> listener;

TEST(dropped_paths, a_folder_counts_as_the_files_found_in_it) {
    kit::loaded_libraries libraries(kit::stage::initialised);
    const std::wstring sound = kit::fixtures::encoded(L"wav");
    const std::wstring folder = kit::temp_folder(L"떨군 폴더");
    for (const wchar_t* name : {L"\\하나.wav", L"\\둘.wav", L"\\셋.wav"})
        ASSERT_TRUE(CopyFileW(sound.c_str(), (folder + name).c_str(), FALSE));
    const std::vector<std::wstring> dropped = {folder, sound};
    play_manager& player = *core::get_player(true);
    // Below the last row, and onto the first.
    for (int row : {-1, 0}) {
        SCOPED_TRACE(row);
        playlist& list = *player.add_playlist(L"drops", true);
        counts_at_rows.clear();
        put_paths(player, dropped, row);
        EXPECT_EQ(list.count(), 4);
        ASSERT_EQ(counts_at_rows.size(), 4u);
        for (int at = 0; at < 4; ++at) {
            EXPECT_EQ(counts_at_rows[at].total, 4) << at;
            EXPECT_EQ(counts_at_rows[at].done, at) << at;
        }
    }
}

} // namespace
