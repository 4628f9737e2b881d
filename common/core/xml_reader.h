// Reads an XML document of any size in one pass, without building a tree, under the same rules as `xml_edit`.
//
//     read_xml_file(path, [&](const xml_element& element) {
//         if (element.is("file"))
//             entries.push_back({element.text(), element.int_attribute("length")});
//     });
#pragma once

#include <functional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "common/export.h"

// An element whose end has just been read; valid during the call only. Names match in any ASCII case.
class VUMO_API xml_element {
public:
    struct attribute_slot {
        std::string_view name;
        std::string value; // UTF-8
    };

    std::string_view name() const { return name_; }
    bool is(std::string_view name) const;
    // 0 for the root.
    int depth() const { return depth_; }
    // Null for the root. The parent has not ended yet: its attributes are known, its text is not.
    const xml_element* parent() const { return parent_; }

    // The element's own text, without that of the elements in it.
    std::wstring text() const;
    // In document order.
    std::span<const attribute_slot> attributes() const { return std::span(attributes_).first(attribute_count_); }
    bool has_attribute(std::string_view name) const { return find_attribute(name) != nullptr; }
    std::wstring attribute(std::string_view name) const;
    int int_attribute(std::string_view name, int fallback = 0) const;
    double double_attribute(std::string_view name, double fallback = 0) const;

private:
    friend class xml_element_stack;

    const std::string* find_attribute(std::string_view name) const;

    std::string_view name_;
    int depth_ = 0;
    const xml_element* parent_ = nullptr;
    std::string text_;
    // Slots past the count keep their memory for the next element.
    std::vector<attribute_slot> attributes_;
    std::size_t attribute_count_ = 0;
};

// Called for every element as it ends, so children come before their parent and the root comes last.
using xml_visitor = std::function<void(const xml_element&)>;

enum class xml_read_result { ok, missing, broken };

// The elements before a fault have been visited by the time it is reported. The owner of a broken file calls
// `set_file_aside` (files.h) before it saves a new one.
VUMO_API xml_read_result read_xml_file(const std::wstring& path, const xml_visitor& visit);
VUMO_API bool read_xml_text(std::string_view bytes, const xml_visitor& visit);
