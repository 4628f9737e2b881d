/*
 * Builds request addresses for the SHOUTcast directory and turns its XML answers into genre names
 * and stations. The fetch functions build an address, ask for the answer and hand it to the
 * matching parser. A station's address is joined from the tune-in server, the answer's base path
 * and the station's id, once the whole document has been read. Fetching stations keeps a failed
 * answer (nothing) apart from an empty list, while the genre functions return an empty list for
 * both.
 */
#include "library/radio/shoutcast_directory.h"

#include "common/core/text.h"
#include "common/core/xml_reader.h"
#include "library/radio/directory_request.h"

#include <algorithm>
#include <optional>

namespace {

// Only a path on the tune-in server: "/sbin/tunein-station.pls", never "@host/…" or "//host/…".
bool is_tunein_path(std::wstring_view base) {
    // The base is put straight behind the server address, so an "@" or a second leading slash
    // could make another host of it. Blanks and control characters are refused too, and a lone "/"
    // fails on its length.
    return base.size() > 1 && base[0] == L'/' && base[1] != L'/' && base[1] != L'\\' &&
           std::ranges::none_of(base, [](wchar_t c) { return c <= L' ' || c == L'@' || c == L'\\'; });
}

std::wstring type_of(std::wstring_view content_type) {
    return equal_ignoring_case(content_type, L"audio/mpeg") ? L"mp3" : L"aac+";
}

} // namespace

std::wstring shoutcast_genre_list_address() {
    return shoutcast_directory_address();
}

std::wstring shoutcast_station_list_address(std::wstring_view genre, std::wstring_view search) {
    std::wstring directory = shoutcast_directory_address();
    if (!search.empty())
        return directory + L"?search=" + percent_encoded(to_utf8(search));
    if (!genre.empty() && !equal_ignoring_case(genre, shoutcast_top_list))
        return directory + L"?genre=" + percent_encoded(to_utf8(genre));
    return directory + L"?genre=" + shoutcast_top_list;
}

std::vector<std::wstring> read_shoutcast_genres(std::string_view xml) {
    std::vector<std::wstring> genres;
    bool parsed = read_xml_text(xml, [&](const xml_element& element) {
        if (element.depth() == 1 && element.has_attribute("name"))
            genres.push_back(element.attribute("name"));
    });
    // A document that breaks off halfway gives no genres, not the ones gathered before the error.
    return parsed ? genres : std::vector<std::wstring>{};
}

namespace {

// Nothing for a document that does not parse; no stations for one without a base on the tune-in server.
std::optional<std::vector<shoutcast_station>> parse_shoutcast_stations(std::string_view xml,
                                                                       std::wstring_view tunein_server) {
    std::vector<shoutcast_station> stations;
    // Runs parallel to the stations: ids[n] belongs to stations[n]. The ids wait here because the
    // base may come after the stations in the document.
    std::vector<std::wstring> ids;
    std::optional<std::wstring> base;
    bool parsed = read_xml_text(xml, [&](const xml_element& element) {
        if (!base && element.depth() >= 1 && element.is("tunein") && element.has_attribute("base"))
            base = element.attribute("base");
        if (element.depth() != 1 || !element.is("station") || !element.has_attribute("id"))
            return;
        std::wstring mt = element.attribute("mt");
        // type_of answers "aac+" for whatever is not audio/mpeg, so a station without "mt" has to
        // be left empty here.
        stations.push_back({.name = element.attribute("name"),
                            .current_track = element.attribute("ct"),
                            .genre = element.attribute("genre"),
                            .bitrate = element.attribute("br"),
                            .type = element.has_attribute("mt") ? type_of(mt) : L"",
                            .listeners = element.attribute("lc")});
        ids.push_back(element.attribute("id"));
    });
    if (!parsed)
        return std::nullopt;
    // An empty list rather than nothing: the document was read, but no address can be made from
    // it.
    if (!base || !is_tunein_path(*base))
        return std::vector<shoutcast_station>{};
    // The server's trailing slashes go, as the base brings its own: "host//" and "/a.pls" give
    // "host/a.pls". For a server of slashes alone, npos + 1 is 0 and the prefix is empty.
    std::wstring tunein = std::wstring(tunein_server.substr(0, tunein_server.find_last_not_of(L'/') + 1)) + *base;
    for (std::size_t n = 0; n < stations.size(); ++n)
        stations[n].address = tunein + L"?id=" + percent_encoded(to_utf8(ids[n])) + L"&filename=playlist.pls";
    return stations;
}

} // namespace

std::vector<shoutcast_station> read_shoutcast_stations(std::string_view xml, std::wstring_view tunein_server) {
    return parse_shoutcast_stations(xml, tunein_server).value_or(std::vector<shoutcast_station>{});
}

std::vector<std::wstring> fetch_shoutcast_genres(const std::atomic<bool>& stop) {
    std::optional<std::string> answer = fetch_directory_answer(shoutcast_genre_list_address(), stop);
    return answer ? read_shoutcast_genres(*answer) : std::vector<std::wstring>{};
}

std::optional<std::vector<shoutcast_station>>
fetch_shoutcast_stations(std::wstring_view genre, std::wstring_view search, const std::atomic<bool>& stop) {
    std::optional<std::string> answer = fetch_directory_answer(shoutcast_station_list_address(genre, search), stop);
    if (!answer)
        return std::nullopt;
    return parse_shoutcast_stations(*answer, shoutcast_tunein_address());
}
