// What the library's windows share: how they open, how they hand tracks to the main player, and their menu of tracks.
// UI thread only.
#pragma once

#include <windows.h>

#include <memory>
#include <string>
#include <vector>

#include "common/ui/framed_dialog.h"
#include "common/ui/only_window.h"
#include "contracts/list_info.h"

using track_pointers = std::vector<list_info*>;

// What the paths make, each expanded as the playlist would: a playlist file or a container gives several tracks, a
// path that nothing can open none.
std::vector<list_info> tracks_of_paths(const std::vector<std::wstring>& paths);
track_pointers pointers_to(std::vector<list_info>& tracks);

// The main player's active playlist comes to hold exactly these tracks, becomes the playing one, and plays its first
// entry. Without tracks nothing changes.
void play_tracks(const track_pointers& tracks);
// Appends them to the main player's active playlist.
void add_tracks_to_playlist(const track_pointers& tracks);
// The tracks' paths as a file list. False when the clipboard would not take it.
bool copy_track_paths(HWND owner, const track_pointers& tracks);

// Copies the items of `source` to the end of `destination`, submenus as new popups.
void append_menu_copy(HMENU destination, HMENU source);
// Removes separators that stand first, last or after another separator.
void trim_menu_separators(HMENU menu);

// A data file in the folder "library" beside this library, which is created when missing.
std::wstring library_data_file(const wchar_t* name);

// The owner of every library window; null while the main window does not exist.
HWND main_window_handle();

// The window's own items of the menu of tracks; those of the playlist menu follow them.
enum track_command : int { play_command = 5000, add_command = 5001, copy_command = 5002 };

// A modeless window of the library, owned by the main window, docking to it, its keys running the actions of its scope.
// Each is one of a kind: a derived class is an only_window over it, which opens it and deletes it when its window is
// gone.
class library_window : public framed_dialog, public virtual window_in_use {
public:
    library_window(unsigned template_id, const GUID& key_scope);

protected:
    // Shows the menu of tracks at a point of the screen and runs the chosen item on `tracks`: play, add and copy here,
    // everything else through the playlist menu, which may change the records. Returns the command, or 0.
    int run_track_menu(POINT at, const track_pointers& tracks, const wchar_t* copy_caption = L"복사");

private:
    GUID scope_;
};

// Copies the library's tracks on a thread of its own: a scan holds the library for its whole length, and the window
// must answer meanwhile. The window is sent `arrived_message` when the copies are there.
class library_reader {
public:
    library_reader();
    ~library_reader();

    void start(HWND window, UINT arrived_message);
    std::vector<list_info> take();

private:
    class worker;
    std::unique_ptr<worker> worker_;
};
