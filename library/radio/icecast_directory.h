// The station list of an Icecast directory, "yp.xml": downloaded whole, then filtered by the window.
#pragma once

#include <atomic>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

struct icecast_entry {
    std::wstring listen_url;
    std::wstring server_name;
    std::wstring current_song;
    std::wstring genre;
    std::wstring bitrate;
    std::wstring server_type;

    bool operator==(const icecast_entry&) const = default;
};

// The root's "entry" children that have a name and a network address, in document order. Nothing for a document
// that does not parse.
std::vector<icecast_entry> read_icecast_directory(std::string_view xml);
// Nothing when the directory cannot be had (see fetch_directory_answer), or its answer does not parse.
std::optional<std::vector<icecast_entry>> fetch_icecast_directory(const std::atomic<bool>& stop);

// Whether the name or the genre holds the text, in the same letter case. The empty text matches every entry.
bool icecast_entry_matches(const icecast_entry& entry, std::wstring_view search);
