// What paths that were put into a list could not give, and the one message that tells the user of it. Used on the
// thread of the window that put them.
#pragma once

#include "common/export.h"
#include "contracts/playlist_reader.h"

#include <windows.h>

#include <cstdint>
#include <span>
#include <string>
#include <vector>

// A larger cue sheet is not read: each of its tracks holds a copy of the album's fields, so that a sheet of 1 MiB and
// 21,000 tracks already takes 80 MB. No sheet of a real album comes near it.
inline constexpr std::int64_t largest_cue_sheet_size = 1 << 20;

class playlist;

struct VUMO_API unread_paths {
    // Appends what the path stands for to the list, and keeps what it could not give. False when it gave no row.
    bool add_to(playlist& list, const std::wstring& path);
    // Appends the files in the folder, and below it when `recursive`, as `add_all_to` does.
    bool add_folder_to(playlist& list, const std::wstring& folder, bool recursive = true);
    // Appends each path as `add_to` does, and the files in and below each folder among them, as one add of the list
    // (`playlist::add_each`): busy, counted and given up by a refused close. False when none gave a row, or when the
    // list was removed meanwhile.
    bool add_all_to(playlist& list, std::span<const std::wstring> paths);
    // Keeps what a path gave in place of rows: the report of its playlist or sheet, or the path itself when it gave
    // neither rows nor report.
    void keep(const std::wstring& path, bool added, list_report report);
    // Keeps a path that added no track when it is a cue sheet.
    void add_if_sheet(const std::wstring& path);

    struct sheet {
        std::wstring path;
        // The audio files that gave no track. Empty, with `past_end`, when the sheet names no track.
        std::vector<std::wstring> missing;
        std::vector<std::wstring> past_end; // "FILE (NN, mm:ss:ff)" for a track that starts after its file ends
    };
    std::vector<sheet> sheets;              // cue sheets of which a track could not be added
    std::vector<std::wstring> large_sheets; // those too large to be read
    std::vector<std::wstring> unplayable;   // files that no input takes
    std::vector<std::wstring> missing;      // paths of no file
    std::vector<std::wstring> secure;       // https:// addresses, which no input of the player opens
    list_report entries;                    // of the playlist files among the paths
};

// The rows that a list held before an open, which are removed only once the open has given a row of its own: paths
// that give nothing must not cost the user the list.
class VUMO_API replaced_rows {
public:
    explicit replaced_rows(playlist& list);
    // Removes the old rows when something new was added; otherwise they stay, and so does the rest of the list.
    void finish(playlist& list, bool added);

private:
    std::vector<std::wstring> ids_;
};

// Nothing when all was read.
VUMO_API void tell_of_unread(HWND owner, const unread_paths& unread);
