/*
 * Lets the library tests work with small text files in place of real audio. Two static registrars
 * make "*.toy" an audio type and supply its tag reader, so a file written by toy_track is later
 * opened through toy_tag. The two slow_track flags let a test hold that opening midway. The other
 * helpers build a library file as text and reduce entries to their paths for comparison.
 */
#include "tests/library/library_support.h"

#include "common/core/paths.h"
#include "contracts/file_type_record.h"
#include "contracts/stream.h"
#include "contracts/tag.h"
#include "tests/kit/toy_tag.h"

#include <thread>

namespace {

// Titled by its name unless it says otherwise; "slow.toy" holds its opening up until the test lets it go.
class toy_tag : public kit::toy_tag {
    bool open(stream* source, const list_info*) override {
        if (file_name_of(source->path) == L"slow.toy") {
            // Set before the wait, so a test that sees it knows the opening has begun and is being
            // held.
            slow_track_opening = true;
            while (!slow_track_may_open)
                std::this_thread::yield();
        }
        // Must come before read_fields, so that a "TITLE=" line in the file can replace the
        // default.
        fields_[L"TITLE"] = file_name_of(source->path);
        read_fields(source->path);
        return true;
    }
};

factory_component_registrar<toy_tag> toy_tags;
file_type_registrar toy_type(file_type::audio, L"Toy", L"*.toy");

// Escapes enough for element text, but not quotes: library_xml inserts its attributes as given, so
// callers escape those themselves. Going byte by byte is sound, as no byte of a multi-byte UTF-8
// character equals "&" or "<".
std::string escaped(std::wstring_view text) {
    std::string out;
    for (char c : to_utf8(text))
        out += c == '&' ? "&amp;" : c == '<' ? "&lt;" : std::string(1, c);
    return out;
}

} // namespace

std::wstring toy_track(const std::wstring& path, const std::string& fields) {
    kit::write_file(path, fields);
    return path;
}

std::wstring library_file() {
    return kit::program_path(L"library\\library.xml");
}

std::string library_xml(const texts& folders, const std::vector<std::pair<std::wstring, std::string>>& entries) {
    std::string xml = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<library><folder>";
    for (const std::wstring& folder : folders)
        xml += "<path>" + escaped(folder) + "</path>";
    xml += "</folder><file>";
    for (const auto& [path, attributes] : entries)
        xml += "<path " + attributes + ">" + escaped(path) + "</path>";
    return xml + "</file></library>\n";
}

texts paths_of(const std::vector<list_info>& entries) {
    texts paths;
    for (const list_info& entry : entries)
        paths.push_back(entry.path);
    return paths;
}

texts paths_of(library& store) {
    std::vector<list_info> entries;
    store.get_entries(entries);
    return paths_of(entries);
}
