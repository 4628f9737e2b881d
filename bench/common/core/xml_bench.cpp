/*
 * Measures the three XML paths, the writer, the element reader and the editable tree, each against
 * xmllint parsing the same file. The writer's benchmark makes the file that the others then read,
 * so it has to run first. The reader and the tree throw when the result is wrong, so a fast
 * failure cannot pass as a good figure.
 */
#include <stdexcept>

#include "bench/support/benchmark.h"
#include "common/core/xml_edit.h"
#include "common/core/xml_reader.h"
#include "common/core/xml_writer.h"
#include "tests/kit/files.h"

namespace {

// Each entry carries six text and five number attributes, so the file holds 1,100,000 of them.
constexpr int entry_count = 100'000;
constexpr const char* text_fields[] = {"artist", "album", "title", "genre", "date", "display"};
constexpr const char* number_fields[] = {"length", "track", "channels", "samplerate", "bitrate"};

void write_entries(const std::wstring& path) {
    xml_writer out(path);
    out.begin("playlist");
    for (int index = 0; index < entry_count; ++index) {
        // The ampersand must be escaped in XML and the Hangul lies outside ASCII, so the values
        // are not plain text to copy.
        const std::wstring name = L"노래 & song " + std::to_wstring(index);
        out.begin("file");
        for (const char* field : text_fields)
            out.attribute(field, name);
        for (const char* field : number_fields)
            out.attribute(field, index);
        out.text(L"C:\\Music\\" + name + L".mp3").end();
    }
    if (!out.commit())
        throw std::runtime_error("the file was not written");
}

void read_entries(const std::wstring& path) {
    int count = 0;
    read_xml_file(path, [&](const xml_element& element) {
        // Only the "file" elements count, so the enclosing "playlist" cannot upset the comparison
        // with entry_count.
        count += element.is("file");
        bench::keep(element.text());
        // Each field is fetched by name and kept, so that the lookups and number conversions are
        // part of the measured cost.
        for (const char* field : text_fields)
            bench::keep(element.attribute(field));
        for (const char* field : number_fields)
            bench::keep(element.int_attribute(field));
    });
    if (count != entry_count)
        throw std::runtime_error("entries were missed");
}

void open_tree(const std::wstring& path) {
    xml_edit tree;
    if (!tree.open(path) || tree.file_is_broken())
        throw std::runtime_error("the file did not parse");
}

} // namespace

BENCHMARK(large_xml_file) {
    const std::wstring path = kit::temp_path(L"large.xml");
    const double writing = bench::measure([&] { write_entries(path); }).cpu;
    const double xmllint = bench::measure_tool({"xmllint", "--noout", path}).cpu;
    bench::report("xml_writer, 100,000 entries / xmllint --noout", writing, xmllint);
    bench::report("read_xml_file / xmllint --noout", bench::measure([&] { read_entries(path); }).cpu, xmllint, 2);
    bench::report("xml_edit::open / xmllint --noout", bench::measure_once([&] { open_tree(path); }).cpu, xmllint);
}
