// An ordered list of tracks. It is no component: a `play_manager` creates it, owns it and lends it its lock.
//
// The list owns its entries. Each keeps its address until it is removed and has an `entry_id` that is unique within
// the run. Change a list on the UI thread only, and an entry through `update_entry` only: playback threads copy entries
// under the lock. Changes are told to the owner's `player_listener` components.
#pragma once

#include "contracts/list_info.h"
#include "contracts/playlist_reader.h"

#include <vector>

enum class sort_key : int {
    path = 0,
    artist = 1,
    title = 2,
    album = 3,
    genre = 4,
    display = 5,
    format = 6, // the text that a title format makes of each entry
    shuffle = 7,
    reverse = 8,
};

class playlist {
public:
    // Valid until the list changes. `find_entry` and `entry_at` are the cheap way to look around between changes.
    using position = std::vector<list_info*>::const_iterator;

    virtual ~playlist() = default;

    virtual position begin() = 0;
    virtual position end() = 0;

    // Appends what a file, an address, a container or a playlist file stands for; pumps messages between the items of
    // a playlist file. False when nothing could be made of the path.
    virtual bool add(const wchar_t* path) = 0;
    // Inserts a copy that keeps the record's `entry_id` and `display`. Returns the index, or -1 for a null record.
    virtual int insert_entry(int index, const list_info* record) = 0;
    // As `add`, before `index`, but without the playlist readers. Returns the index, or -1 when nothing was made.
    virtual int insert_path(int index, const wchar_t* path) = 0;
    // The copies get a new `entry_id`, and a `display` from the owner's title format.
    virtual void add_entries(const std::vector<list_info*>& records) = 0;
    virtual void insert_entries(int index, const std::vector<list_info*>& records) = 0;
    // Tells no listener. False for an index outside the list.
    virtual bool swap(int first, int second) = 0;
    // What the playlist files that `add` met since the last call named, and which of their entries gave no row. The
    // window that added the paths tells the user. Emptied by the call.
    virtual list_report take_list_report() = 0;
    // Adds the files that match the ";"-separated masks, as `add_each` does.
    virtual bool add_folder(const wchar_t* folder, const wchar_t* mask, bool recursive) = 0;
    // What one path of `add_each` gave.
    struct added_path {
        bool added = false; // a row or more
        list_report report; // what `take_list_report` would have said of it alone
    };
    // Appends what each path stands for, in order, as `add` does, pumping messages between them. The list is busy
    // throughout and the paths count as one add, so that a close is refused meanwhile and gives up the rest. One result
    // for each path gone through; none when the list was removed meanwhile. Their reports are not kept for
    // `take_list_report`.
    virtual std::vector<added_path> add_each(const std::vector<std::wstring>& paths) = 0;
    // Replaces all of an entry but its `entry_id`, and makes its `display` anew.
    virtual void update_entry(const wchar_t* id, const list_info& record) = 0;

    // Removing many entries takes linear time as long as they go in row order, up or down.
    virtual bool remove(const wchar_t* id) = 0;
    virtual void clear() = 0;
    // Keeps the first entry of each path.
    virtual void remove_duplicates() = 0;
    // Removes the entries whose file is gone; addresses stay.
    virtual void remove_missing() = 0;

    // `end` for an unknown id.
    virtual position locate_entry(const wchar_t* id) = 0;

    // Texts are compared without regard to case. Both refuse while the list is busy, and `sort_key::format` without a
    // format; `sort_selection` orders the rows given among their own places and needs two of them.
    virtual bool sort(sort_key key, const wchar_t* format) = 0;
    virtual bool sort_selection(std::vector<int> indexes, sort_key key, const wchar_t* format) = 0;

    // The entries, in list order, that hold the text in one of the chosen fields, in any letter case. May be called on
    // any thread.
    virtual std::vector<list_info*> search(const wchar_t* text, bool by_path, bool by_artist, bool by_title,
                                           bool by_album) = 0;

    virtual int count() = 0;
    // The entry's index, or -1.
    virtual int find_entry(const wchar_t* id) = 0;
    // Valid until the list changes.
    virtual const std::vector<list_info*>& get_entries() = 0;
    // Writes the list in the format that the extension names (vpl, pls, m3u, m3u8), with paths relative to the file's
    // folder where possible. On failure an existing file stays as it was.
    virtual bool save(const wchar_t* path) = 0;
    // Null for an index outside the list.
    virtual list_info* entry_at(int index) = 0;
    // True while a bulk add runs; the user interface must then neither edit the list nor exit.
    virtual bool is_busy() = 0;
    // In seconds; takes constant time.
    virtual double total_length() = 0;

    virtual void set_name(const wchar_t* name) = 0;
    virtual const wchar_t* get_name() = 0;
    // A GUID in braces: the playlist's key in its play manager and in the settings.
    virtual const wchar_t* get_id() = 0;
};
