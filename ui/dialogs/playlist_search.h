// Looks for a keyword in the main player's playlists. UI thread only.
#pragma once

#include <windows.h>

#include <cstdint>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

class list_info;
class playlist;

struct search_options {
    bool in_all_playlists = false;
    bool by_path = true;
    bool by_artist = true;
    bool by_title = true;
    bool by_album = true;
};

// The entries that a search found, as they were then: their display texts, their playlists' names and ids. Each is
// named by ids, because it may leave its playlist at any time.
//
// A search can find every entry of a long list, so the texts lie in a few shared buffers rather than in strings of each
// hit's own: that many small blocks would cost the heap more time than the search itself, and keep more memory.
class search_hits {
public:
    enum class column { display, playlist_name, playlist_id };

    std::size_t size() const { return hits_.size(); }
    bool empty() const { return hits_.empty(); }
    std::wstring_view text(std::size_t hit, column which) const;
    // Each is null once that thing is gone.
    playlist* find_playlist(std::size_t hit) const;
    list_info* find_entry(std::size_t hit) const;

    // Forgets the hits, and keeps the room that they took for the next search.
    void clear();
    // Adds the entries of this playlist.
    void add(playlist& list, const std::vector<list_info*>& entries);

private:
    struct text_span {
        std::uint32_t offset;
        std::uint32_t length;
    };
    struct hit {
        std::uint32_t playlist;
        text_span display;
        text_span entry_id;
    };

    text_span keep(std::wstring_view text);
    std::wstring_view view_of(text_span span) const {
        return std::wstring_view(texts_).substr(span.offset, span.length);
    }

    std::wstring texts_;
    // Of each playlist, its name and its id.
    std::vector<std::pair<text_span, text_span>> playlists_;
    std::vector<hit> hits_;
};

// The hits in the order of the playlists and their entries, in the room of an earlier search. A search of more than two
// playlists runs behind a modal progress dialog over `owner`; cancelling that keeps what has been found.
search_hits search_playlists(HWND owner, const std::wstring& keyword, const search_options& options,
                             search_hits room = {});
