// A node of the document that an `xml_edit` holds, valid until that document is saved, closed or replaced. A null
// node reads as empty and ignores changes, so lookups can be chained. Names are ASCII and match in any case. Texts are
// stored literally, less the characters that XML forbids.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "common/export.h"

struct _xmlNode;
struct _xmlAttr;

class VUMO_API xml_node {
public:
    xml_node(_xmlNode* node = nullptr) : node_(node) {}

    _xmlNode* get() const { return node_; }
    explicit operator bool() const { return node_ != nullptr; }
    bool operator==(const xml_node&) const = default;

    std::string_view name() const;
    bool is(std::string_view name) const;
    // The node's own text, without that of the elements in it.
    std::wstring text() const;
    _xmlAttr* find_attribute(std::string_view name) const;
    bool has_attribute(std::string_view name) const { return find_attribute(name) != nullptr; }
    std::wstring attribute(std::string_view name) const;
    int int_attribute(std::string_view name, int fallback = 0) const;
    double double_attribute(std::string_view name, double fallback = 0) const;

    // These see elements only. An empty name stands for every name.
    xml_node parent() const;
    xml_node child(std::string_view name = {}) const;
    xml_node next_sibling(std::string_view name = {}) const;
    std::vector<xml_node> children(std::string_view name = {}) const;

    xml_node add_child(const char* name, std::wstring_view text = {}) const;
    // Replaces all that the node holds.
    void set_text(std::wstring_view text) const;
    void set_attribute(const char* name, std::wstring_view value) const;
    void set_attribute(const char* name, int value) const;
    // Frees the node and all in it.
    void remove();

private:
    _xmlNode* node_;
};

// UTF-8. Empty for null.
VUMO_API std::string xml_value_of(_xmlNode* node);
VUMO_API std::string xml_value_of(_xmlAttr* attribute);
