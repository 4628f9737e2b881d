// What a command line asks the player to open.
#pragma once

#include <windows.h>

#include <string>
#include <string_view>
#include <vector>

struct open_request {
    // The arguments are those after the program's name. Paths are made absolute, since the request may be carried out
    // by a player whose current folder is another.
    static open_request from_arguments(const std::vector<std::wstring>& arguments);

    // The form in which a request travels between processes: its arguments, joined by null characters.
    std::wstring pack() const;
    static open_request unpack(std::wstring_view packed);
    // The arguments of a start that asks for this, each in quotes, as `cmd_line` splits them.
    std::wstring arguments() const;

    bool append = false;
    std::vector<std::wstring> paths;
};

// Replaces the main player's active playlist with the paths and plays it, or appends them. Tells the user, as a window
// owned by `owner`, of what could not be read. UI thread only.
void carry_out(const open_request& request, HWND owner);

// An open that the end of the session cuts short never returns, and its list would keep the old rows beside the new
// ones: this finishes it as a given-up add finishes, keeping what it read in place of the old rows.
void finish_open_cut_short();

// Plays the active playlist from its selected row, or else from the top.
void play_active_playlist();
