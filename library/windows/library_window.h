// What the library's windows share: how they open, how they hand tracks to the main player, and their menu of tracks.
// UI thread only.
#pragma once

#include <windows.h>

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "common/ui/framed_dialog.h"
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
// An object of a derived class is made by the window's open function and deletes itself when its window is gone.
class library_window : public framed_dialog {
public:
    library_window(unsigned template_id, const GUID& key_scope);

    // False when the window could not be made; the object is then deleted.
    bool open_window();

protected:
    void on_closed() override;

    // Runs work that dispatches messages, during which the window may close. False when it did: the object is then
    // gone, or goes as soon as the outermost such work returns, so the caller must not touch it.
    template <class Work>
    bool survives(Work&& work) {
        ++busy_;
        work();
        --busy_;
        if (!closed_)
            return true;
        if (busy_ == 0)
            delete this;
        return false;
    }

    // Shows the menu of tracks at a point of the screen and runs the chosen item on `tracks`: play, add and copy here,
    // everything else through the playlist menu, which may change the records. Returns the command, or 0.
    int run_track_menu(POINT at, const track_pointers& tracks, const wchar_t* copy_caption = L"복사");

private:
    GUID scope_;
    int busy_ = 0;
    bool closed_ = false;
};

// A library window of which at most one is open, as `shown`. `Base` is library_window or a class derived from it.
template <class Derived, class Base = library_window>
class single_library_window : public Base {
public:
    static inline Derived* shown = nullptr;

    // Does nothing while the window is open.
    template <class... Arguments>
    static void open_one(Arguments&&... arguments) {
        if (the_open_window())
            return;
        auto* window = new Derived(std::forward<Arguments>(arguments)...);
        if (window->open_window())
            shown = window;
    }

    // For the tables of actions, which do nothing while the window is closed. `command` may be a member of a base.
    template <auto command>
    static void run_if_open() {
        if (Derived* window = the_open_window())
            (window->*command)();
    }
    static void close_if_open() {
        if (Derived* window = the_open_window())
            window->close();
    }

    // The window while it is open, or null. One that closed while its work was still running stays `shown` until that
    // work returns, but is no longer open.
    static Derived* the_open_window() { return shown && shown->hwnd ? shown : nullptr; }

protected:
    using Base::Base;
    ~single_library_window() override {
        if (shown == this)
            shown = nullptr;
    }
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
