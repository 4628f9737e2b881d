// The SHOUTcast directory: its genre list, and a station list for a genre, the "Top500" or a search, each asked of
// the directory server. A station is played through its tune-in address, a PLS playlist on the tune-in server.
#pragma once

#include <atomic>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

struct shoutcast_station {
    std::wstring address; // the tune-in address
    std::wstring name;
    std::wstring current_track;
    std::wstring genre;
    std::wstring bitrate;
    std::wstring type; // "mp3" or "aac+"; empty when the directory does not say
    std::wstring listeners;

    bool operator==(const shoutcast_station&) const = default;
};

inline constexpr wchar_t shoutcast_top_list[] = L"Top500";

// The bare directory address asks for the genres.
std::wstring shoutcast_genre_list_address();
// A search text wins over a genre; without either, and for the genre "Top500" in any case, the address asks for the
// Top500. The words are percent-encoded as UTF-8.
std::wstring shoutcast_station_list_address(std::wstring_view genre, std::wstring_view search);

// The "name" of each child of the root, in document order.
std::vector<std::wstring> read_shoutcast_genres(std::string_view xml);
// The root's "station" children that have an "id", with addresses on the tune-in server. Nothing without a "tunein"
// element whose "base" is a path on that server.
std::vector<shoutcast_station> read_shoutcast_stations(std::string_view xml, std::wstring_view tunein_server);

std::vector<std::wstring> fetch_shoutcast_genres(const std::atomic<bool>& stop);
// Nothing when the list cannot be had (see fetch_directory_answer).
std::optional<std::vector<shoutcast_station>>
fetch_shoutcast_stations(std::wstring_view genre, std::wstring_view search, const std::atomic<bool>& stop);
