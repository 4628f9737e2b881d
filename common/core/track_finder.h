// Turning a path or an address into track records, one at a time. `core::add_file` collects the same into a vector.
#pragma once

#include "common/export.h"
#include "contracts/list_info.h"
#include "contracts/playlist_reader.h"

#include <functional>
#include <memory>
#include <string>
#include <vector>

using track_receiver = std::function<void(list_info)>;

// Whether an address that a playlist file lists with a title keeps that title. It is then never fetched as a playlist.
enum class station_titles { drop, keep };

// Finds the tracks of a file, a container, an address or a playlist, with the playlists that it lists; an entry that
// names a folder gives the files in and below it. False when nothing can read the path. Dispatches the thread's
// messages between the entries of a playlist, as `pump_between_entries` does. Adds to `report`, when given, what the
// playlists named and what came of each entry: one that is a playlist counts by its own entries.
VUMO_API bool find_tracks(const std::wstring& path, station_titles titles, const track_receiver& receive,
                          list_report* report = nullptr);
// The same without the playlist readers. A container's tracks that it names but cannot give are counted in `report`,
// when given, as a playlist's entries are.
VUMO_API bool find_tracks_in_file(const std::wstring& path, const track_receiver& receive,
                                  list_report* report = nullptr);
// Dispatches the thread's messages between the entries of an add, at most once in a few milliseconds: each look at the
// queue is a round trip to the system, and an empty one gives the processor away, which on a busy machine costs more
// than an entry's reading. The window still answers well within a tenth of a second.
VUMO_API void pump_between_entries();

// While it lives, the files named are described ahead of the add on threads of their own, so that a read that the
// disk keeps waiting never holds the adding thread: find_tracks_in_file, called on the thread that made it, takes each
// description from it as the add comes to the file, and dispatches the thread's messages while it waits for one. The
// rows, their order and their values are those that the add's own reading gives. A path that the add goes by is never
// described; a folder is left to the add.
class VUMO_API files_described_ahead {
public:
    explicit files_described_ahead(const std::vector<std::wstring>& paths);
    ~files_described_ahead();
    files_described_ahead(const files_described_ahead&) = delete;
    files_described_ahead& operator=(const files_described_ahead&) = delete;

private:
    std::unique_ptr<class described_ahead> ahead_;
};
