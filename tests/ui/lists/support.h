// What the tests of the playlist window and the mini player share: the program, running in the test's own process.
#pragma once

#include <gmock/gmock.h>

#include <string>
#include <vector>

#include "common/services/menu_commands.h"
#include "contracts/play_manager.h"
#include "contracts/view_source.h"
#include "tests/kit/desktop.h"
#include "tests/kit/libraries.h"
#include "tests/kit/wait.h"
#include "tests/kit/window_watch.h"

#include <optional>

using texts = std::vector<std::wstring>;
using rows = std::vector<int>;

// The command numbers of menu items.
enum class command {
    stop = menu_commands::stop,
    mini_player = menu_commands::mini_player_window,
    play_rows = menu_commands::playlist_play,
    delete_rows = menu_commands::playlist_delete,
    cut = menu_commands::playlist_cut,
    paste = menu_commands::playlist_paste,
    select_all = menu_commands::playlist_select_all,
    go_to_playing = menu_commands::playlist_go_to_playing,
    reverse_selection = menu_commands::playlist_reverse_selection,
    sort_by_format = menu_commands::playlist_sort_by_format,
    copy_titles = menu_commands::playlist_copy_titles,
    enqueue = menu_commands::playlist_enqueue,
    edit_queue = menu_commands::playlist_edit_queue,
    add_url = menu_commands::playlist_add_url,
    crop = menu_commands::playlist_crop,
    new_playlist = menu_commands::playlist_new,
    rename_playlist = menu_commands::playlist_rename,
    save_playlist = menu_commands::playlist_save,
    next_playlist = menu_commands::playlist_next_list,
    mini_delete_rows = menu_commands::mini_delete,
    mini_reverse = menu_commands::mini_reverse,
};

// One of the two windows, as the user and other libraries see it.
class shown_list {
public:
    explicit shown_list(bool main) : main_(main) {}

    HWND window() const;
    HWND control() const;
    play_manager& player() const;
    playlist& list() const { return *player().get_active_playlist(); }
    view_source& view() const;

    // Adds an entry without a file for each letter, which becomes its title.
    void add(std::wstring_view letters, double length = 190) const;
    // Runs a menu item on the selected rows.
    void run(command number) const;
    void select(const rows& wanted) const;

    std::wstring cell(int row, int column = 0) const;
    // The texts of all rows in one.
    std::wstring all_rows() const;
    rows selection() const;
    POINT point_on(int row) const;

private:
    bool main_;
};

inline const shown_list main_list(true), mini_list(false);

// Starts as the host does, and ends so when it leaves the scope.
class running_program {
public:
    running_program();
    ~running_program();

private:
    kit::loaded_libraries libraries_{kit::stage::initialised};
    std::optional<kit::window_watch> watch_;
};

// A tone in a file of that name.
std::wstring tone_file(const std::wstring& name, double hertz = 440, double seconds = 1);

// For effects of real input, which arrive a little later.
#define EXPECT_SOON(actual, expected)                                                                                  \
    do {                                                                                                               \
        static_cast<void>(kit::wait_until([&] { return (actual) == (expected); }));                                    \
        EXPECT_EQ(actual, expected);                                                                                   \
    } while (false)
