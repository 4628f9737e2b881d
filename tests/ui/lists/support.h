// What the tests of the playlist window and the mini player share: the program, running in the test's own process.
#pragma once

#include <gmock/gmock.h>

#include <string>
#include <vector>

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
    stop = 9,
    mini_player = 24,
    play_rows = 29,
    delete_rows = 30,
    cut = 32,
    paste = 34,
    select_all = 35,
    go_to_playing = 37,
    reverse_selection = 46,
    sort_by_format = 53,
    copy_titles = 57,
    enqueue = 58,
    edit_queue = 59,
    add_url = 63,
    crop = 66,
    new_playlist = 70,
    rename_playlist = 71,
    save_playlist = 73,
    next_playlist = 74,
    mini_delete_rows = 78,
    mini_reverse = 103,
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
