/*
 * Turns the directory's XML into station entries in one pass of reader callbacks. One entry under
 * construction is filled by the elements at depth 2 and handed over when its own element is
 * reported at depth 1, so the code relies on children being reported before their parent. Fetching
 * keeps a failed parse apart from an empty list; read_icecast_directory returns an empty list for
 * both.
 */
#include "library/radio/icecast_directory.h"

#include "common/core/xml_reader.h"
#include "library/radio/directory_request.h"

namespace {

// Pairs child element names with members; a name repeated within one entry keeps the last text.
constexpr std::pair<std::string_view, std::wstring icecast_entry::*> entry_fields[] = {
    {"listen_url", &icecast_entry::listen_url},     {"server_name", &icecast_entry::server_name},
    {"current_song", &icecast_entry::current_song}, {"genre", &icecast_entry::genre},
    {"bitrate", &icecast_entry::bitrate},           {"server_type", &icecast_entry::server_type},
};

// Nothing for a document that does not parse.
std::optional<std::vector<icecast_entry>> parse_icecast_directory(std::string_view xml) {
    std::vector<icecast_entry> entries;
    icecast_entry current;
    bool parsed = read_xml_text(xml, [&](const xml_element& element) {
        if (element.depth() == 2 && element.parent()->is("entry")) {
            for (const auto& [name, field] : entry_fields)
                if (element.is(name))
                    current.*field = element.text();
        } else if (element.depth() == 1 && element.is("entry")) {
            if (!current.server_name.empty() && is_station_address(current.listen_url))
                entries.push_back(std::move(current));
            // Done for rejected entries too, or their fields would show up in a later entry that
            // lacks them.
            current = {};
        }
    });
    // Entries gathered before a parse error are dropped with it.
    return parsed ? std::optional(std::move(entries)) : std::nullopt;
}

} // namespace

std::vector<icecast_entry> read_icecast_directory(std::string_view xml) {
    return parse_icecast_directory(xml).value_or(std::vector<icecast_entry>{});
}

std::optional<std::vector<icecast_entry>> fetch_icecast_directory(const std::atomic<bool>& stop) {
    std::optional<std::string> answer = fetch_directory_answer(icecast_directory_address(), stop);
    if (!answer)
        return std::nullopt;
    return parse_icecast_directory(*answer);
}

bool icecast_entry_matches(const icecast_entry& entry, std::wstring_view search) {
    return search.empty() || entry.server_name.find(search) != std::wstring::npos ||
           entry.genre.find(search) != std::wstring::npos;
}
