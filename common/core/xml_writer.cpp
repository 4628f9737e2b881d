#include "common/core/xml_writer.h"

#include "common/core/xml_parser.h"

namespace {

// A parser turns a raw carriage return into a line feed, and any raw white space in an attribute into a space.
const char* reference_for(char c, bool in_attribute) {
    switch (c) {
    case '&':
        return "&amp;";
    case '<':
        return "&lt;";
    case '>':
        return "&gt;";
    case '\r':
        return "&#13;";
    case '"':
        return in_attribute ? "&quot;" : nullptr;
    case '\n':
        return in_attribute ? "&#10;" : nullptr;
    case '\t':
        return in_attribute ? "&#9;" : nullptr;
    default:
        return nullptr;
    }
}

} // namespace

xml_writer::xml_writer(std::wstring path) : file_(std::move(path)) {
    file_.write("<?xml version=\"1.0\"?>");
}

xml_writer& xml_writer::begin(std::string_view name) {
    close_start_tag();
    if (open_.empty() || !open_.back().has_text)
        start_line();
    file_.write("<");
    file_.write(name);
    open_.push_back({std::string(name)});
    in_start_tag_ = true;
    return *this;
}

xml_writer& xml_writer::attribute(std::string_view name, std::wstring_view value) {
    file_.write(" ");
    file_.write(name);
    file_.write("=\"");
    write_escaped(value, true);
    file_.write("\"");
    return *this;
}

xml_writer& xml_writer::attribute(std::string_view name, long long value) {
    const std::string digits = std::to_string(value);
    return attribute(name, std::wstring(digits.begin(), digits.end()));
}

xml_writer& xml_writer::text(std::wstring_view text) {
    if (!text.empty()) {
        close_start_tag();
        open_.back().has_text = true;
        write_escaped(text, false);
    }
    return *this;
}

xml_writer& xml_writer::end() {
    const open_element element = std::move(open_.back());
    open_.pop_back();
    if (std::exchange(in_start_tag_, false)) {
        file_.write("/>");
        return *this;
    }
    if (!element.has_text)
        start_line();
    file_.write("</" + element.name + '>');
    return *this;
}

bool xml_writer::commit() {
    while (!open_.empty())
        end();
    file_.write("\n");
    return file_.commit();
}

void xml_writer::close_start_tag() {
    if (std::exchange(in_start_tag_, false))
        file_.write(">");
}

void xml_writer::start_line() {
    file_.write('\n' + std::string(2 * open_.size(), ' '));
}

void xml_writer::write_escaped(std::wstring_view text, bool in_attribute) {
    const std::string characters = to_xml_characters(text);
    const std::string_view all = characters;
    std::size_t written = 0;
    for (std::size_t index = 0; index < all.size(); ++index) {
        if (const char* reference = reference_for(all[index], in_attribute)) {
            file_.write(all.substr(written, index - written));
            file_.write(reference);
            written = index + 1;
        }
    }
    file_.write(all.substr(written));
}
