// What paths that were put into a list could not give, and the one message that tells the user of it. Used on the
// thread of the window that put them.
#pragma once

#include "common/export.h"
#include "contracts/playlist_reader.h"

#include <windows.h>

#include <cstdint>
#include <string>
#include <vector>

// A larger cue sheet is not read: each of its tracks holds a copy of the album's fields, so that a sheet of 1 MiB and
// 21,000 tracks already takes 80 MB. No sheet of a real album comes near it.
inline constexpr std::int64_t largest_cue_sheet_size = 1 << 20;

class playlist;

struct VUMO_API unread_paths {
    // Appends what the path stands for to the list, and keeps what it could not give. False when it gave no row.
    bool add_to(playlist& list, const std::wstring& path);
    // Keeps a path that added no track when it is a cue sheet.
    void add_if_sheet(const std::wstring& path);

    std::vector<std::wstring> sheets;       // cue sheets that added no track, which a missing audio file causes
    std::vector<std::wstring> large_sheets; // those too large to be read
    std::vector<std::wstring> secure;       // https:// addresses, which no input of the player opens
    list_report entries;                    // of the playlist files among the paths
};

// Nothing when all was read.
VUMO_API void tell_of_unread(HWND owner, const unread_paths& unread);
