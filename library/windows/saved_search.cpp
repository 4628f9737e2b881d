/*
 * Keeps the state of the search window in one XML file. `load_saved_search` sorts the elements
 * into fields by their depth and name, and `save_search` writes the same names back, so a name
 * changed on one side must be changed on the other. Only a file with a source element counts as
 * holding a search.
 */
#include "library/windows/saved_search.h"

#include "common/core/files.h"
#include "common/core/xml_reader.h"
#include "common/core/xml_writer.h"
#include "library/track_attributes.h"
#include "library/windows/library_window.h"

namespace {

constexpr const wchar_t* file_name = L"search.xml";

// Ties an element name to the vector it belongs to. Both reading and writing walk this table, so
// another recent list needs one more row here.
struct recent_list {
    const char* element;
    std::vector<std::wstring> saved_search::*entries;
};

constexpr recent_list recent_lists[] = {
    {"recent-path", &saved_search::recent_folders},
    {"recent-dest", &saved_search::recent_conditions},
    {"recent-sort", &saved_search::recent_sorts},
};

} // namespace

std::optional<saved_search> load_saved_search() {
    saved_search search;
    bool has_source = false;
    read_xml_file(library_data_file(file_name), [&](const xml_element& element) {
        // The root has depth 0, the source, the recent entries and the result have depth 1, and
        // the tracks inside the result have depth 2.
        if (element.depth() == 2 && element.is("path") && element.parent()->is("result")) {
            list_info track{.path = element.text()};
            if (track.path.empty())
                return;
            read_track_attributes(element, track);
            search.results.push_back(std::move(track));
        } else if (element.depth() == 1 && element.is("source")) {
            has_source = true;
            search.source = static_cast<search_source>(element.int_attribute("type"));
            search.folder = element.attribute("path");
            search.condition = element.attribute("dest");
            search.keyword = element.attribute("keyword");
            search.mode = element.int_attribute("keytype");
            search.sort_format = element.attribute("sort");
        } else if (element.depth() == 1) {
            for (const recent_list& list : recent_lists)
                if (element.is(list.element))
                    (search.*list.entries).push_back(element.text());
        }
    });
    if (!has_source)
        return std::nullopt;
    return search;
}

std::wstring saved_search_file() {
    return library_data_file(file_name);
}

bool save_search(const saved_search& search) {
    const std::wstring path = saved_search_file();
    // The old file is read only to learn whether it is broken. A broken one is set aside before a
    // new one takes its place, and if that fails nothing is written.
    if (read_xml_file(path, [](const xml_element&) {}) == xml_read_result::broken && !set_file_aside(path))
        return false;
    xml_writer out(path);
    out.begin("search");
    // The path is written only for a folder search; for the other sources it is left empty.
    out.begin("source")
        .attribute("type", static_cast<int>(search.source))
        .attribute("path", search.source == search_source::folder ? search.folder : std::wstring())
        .attribute("dest", search.condition)
        .attribute("keyword", search.keyword)
        .attribute("keytype", search.mode)
        .attribute("sort", search.sort_format)
        .end();
    for (const recent_list& list : recent_lists)
        for (const std::wstring& entry : search.*list.entries)
            if (!entry.empty())
                out.element(list.element, entry);
    out.begin("result");
    for (const list_info& track : search.results) {
        out.begin("path");
        // Attributes belong to the start tag, so they must be written before the text.
        write_track_attributes(out, track);
        out.text(track.path).end();
    }
    out.end();
    return out.commit();
}
