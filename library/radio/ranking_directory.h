// The Korean radio ranking site: its ranking and search pages, one page of results at a time, read from their HTML.
#pragma once

#include <atomic>
#include <string>
#include <string_view>
#include <vector>

struct ranking_entry {
    std::wstring address; // a PLS playlist, or empty when the row links none
    std::wstring name;
    int listeners = 0;

    bool operator==(const ranking_entry&) const = default;
};

struct ranking_genre {
    const wchar_t* name;
    const wchar_t* code; // empty for the overall ranking
};

extern const ranking_genre ranking_genres[17];

// No page lists more than this many pages.
inline constexpr int max_ranking_pages = 1000;

struct ranking_page {
    std::vector<ranking_entry> entries;
    int page_count = 0;

    bool operator==(const ranking_page&) const = default;
};

// A search text makes it a search; otherwise a genre code a genre ranking, and without one the overall ranking.
// `page` counts from 0. The words are percent-encoded in the system's code page, as the site reads them.
std::wstring ranking_page_address(std::wstring_view search, std::wstring_view genre_code, int page);

// The rows of the table that follows the table headed by the layout's column titles. The page is text in the
// system's code page.
ranking_page read_ranking_page(std::string_view html, bool search_layout);
// False when the page cannot be fetched, holds no such table, or `stop` was raised.
bool fetch_ranking_page(const std::wstring& address, bool search_layout, ranking_page& page,
                        const std::atomic<bool>& stop);
