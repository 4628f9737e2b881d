// Reads one playlist format, from a file or a network address. Called on any thread.
#pragma once

#include "contracts/component.h"
#include "contracts/list_info.h"

#include <string>
#include <vector>

// What the playlist files met while paths were added named, and which of their entries gave no row.
struct list_report {
    static constexpr std::size_t names_kept = 5;

    void add(const list_report& other) {
        named += other.named;
        kept += other.kept;
        for (const std::wstring& name : other.first_unread)
            if (first_unread.size() < names_kept)
                first_unread.push_back(name);
    }

    int named = 0;                          // entries of the files
    int kept = 0;                           // of those, the ones that gave a row or more
    std::vector<std::wstring> first_unread; // the first few of the others, as their file writes them
};

class playlist_reader : public component {
public:
    static constexpr GUID kind = make_guid("{CED3C75B-DD5C-4B26-B9E7-C8148C8BEC47}");

    // Appends a record per entry. False, with `entries` untouched, when the path is no playlist of this format.
    virtual bool read(const wchar_t* path, std::vector<list_info>& entries) = 0;
    // As `read`, and also appends, in its place among the others, a record for each entry of the file that gives no
    // path: its `path` is empty and its `display` shows what the file holds there, so that the user can be told.
    virtual bool read_all(const wchar_t* path, std::vector<list_info>& entries) { return read(path, entries); }
};
