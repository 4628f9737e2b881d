// Writes an XML file of any size in one pass, indented like the files of `xml_edit` and under the same rules: texts
// are stored literally, less the characters that XML forbids, and the old file stays until `commit` succeeds.
//
//     xml_writer out(path);
//     out.begin("playlist");
//     for (const entry& e : entries)
//         out.begin("file").attribute("length", e.length).text(e.path).end();
//     return out.commit();
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "common/core/file_replacement.h"
#include "common/export.h"

class VUMO_API xml_writer {
public:
    explicit xml_writer(std::wstring path);

    xml_writer& begin(std::string_view name);
    // Attributes follow their element's `begin` directly.
    xml_writer& attribute(std::string_view name, std::wstring_view value);
    xml_writer& attribute(std::string_view name, long long value);
    xml_writer& text(std::wstring_view text);
    xml_writer& end();
    // An element that holds only text.
    xml_writer& element(std::string_view name, std::wstring_view content) { return begin(name).text(content).end(); }

    // Ends the elements that are still open.
    [[nodiscard]] bool commit();

private:
    struct open_element {
        std::string name;
        bool has_text = false;
    };

    void close_start_tag();
    void start_line();
    void write_escaped(std::wstring_view text, bool in_attribute);

    file_replacement file_;
    std::vector<open_element> open_;
    bool in_start_tag_ = false;
};
