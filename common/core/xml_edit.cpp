#include "common/core/xml_edit.h"

#include "common/core/file_replacement.h"
#include "common/core/files.h"
#include "common/core/text.h"
#include "common/core/xml_parser.h"

namespace {

std::wstring wide(const char* text) {
    return from_utf8(text ? text : "");
}

bool assign_unless_empty(std::string& target, std::string text) {
    if (text.empty())
        return false;
    target = std::move(text);
    return true;
}

xml_node find_below(xmlNode* parent, const auto& matches) {
    for (xmlNode* child = parent ? parent->children : nullptr; child; child = child->next) {
        if (matches(child))
            return child;
        if (const xml_node found = find_below(child, matches))
            return found;
    }
    return nullptr;
}

struct value_query {
    std::wstring wanted;
    bool whole;
    bool case_sensitive;

    bool matches(const std::string& utf8) const {
        const std::wstring value = from_utf8(utf8);
        if (whole)
            return case_sensitive ? value == wanted : equal_ignoring_case(value, wanted);
        return case_sensitive ? value.find(wanted) != value.npos : contains_ignoring_case(value, wanted);
    }
};

// Empty on failure.
std::string indented_text_of(xmlDoc* document) {
    xmlChar* bytes = nullptr;
    int size = 0;
    xmlDocDumpFormatMemory(document, &bytes, &size, 1);
    const std::unique_ptr<xmlChar, xmlFreeFunc> owner(bytes, xmlFree);
    return std::string(as_chars(bytes), bytes ? size : 0);
}

} // namespace

xml_edit::~xml_edit() {
    close();
}

bool xml_edit::open(const std::wstring& path) {
    close();
    path_ = path;
    if (const unique_handle file = open_for_reading(path))
        document_ = parse_xml_document(xml_source_of(file)).release();
    file_is_broken_ = !document_ && file_exists(path);
    if (!document_)
        document_ = xmlNewDoc(as_xml("1.0"));
    return document_ != nullptr;
}

bool xml_edit::open(const char* buffer, int size) {
    close();
    path_.clear();
    file_is_broken_ = false;
    if (buffer && size > 0)
        document_ = parse_xml_document(xml_source_of(std::string_view(buffer, size))).release();
    return document_ != nullptr;
}

bool xml_edit::save() {
    return save(path_);
}

bool xml_edit::save(const std::wstring& path) {
    // Without a root the file would not be XML.
    const std::string text = get_root_node() ? indented_text_of(document_) : "";
    if (text.empty())
        return false;
    file_replacement file(path);
    file.write(text);
    const bool overwrites_broken_file = file_is_broken_ && equal_ignoring_case(path, path_);
    if (!file.ok() || (overwrites_broken_file && !set_file_aside(path)))
        return false;
    return file.commit() && close();
}

bool xml_edit::close() {
    xmlFreeDoc(std::exchange(document_, nullptr));
    return true;
}

xml_node xml_edit::get_root_node() const {
    return xmlDocGetRootElement(document_);
}

xml_node xml_edit::add_root_node(const char* name, const char* content) {
    if (!document_)
        return nullptr;
    const xml_node root = xmlNewDocNode(document_, nullptr, as_xml(name), nullptr);
    root.set_text(wide(content));
    xmlFreeNode(xmlDocSetRootElement(document_, root.get()));
    return root;
}

xml_node xml_edit::add_node(xml_node parent, const char* name, const char* content) {
    return parent.add_child(name, wide(content));
}

void xml_edit::set_node(xml_node node, const char* content) {
    node.set_text(wide(content));
}

bool xml_edit::remove_node(xml_node node) {
    node.remove();
    return true;
}

xmlAttr* xml_edit::add_attr(xml_node node, const char* name, const char* value) {
    set_attr(node, name, value);
    return get_attr(node, name);
}

void xml_edit::set_attr(xml_node node, const char* name, const char* value) {
    node.set_attribute(name, wide(value));
}

xmlAttr* xml_edit::get_attr(xml_node node, const char* name) const {
    return node.find_attribute(name);
}

bool xml_edit::remove_attr(xml_node node, const char* name) {
    xmlRemoveProp(get_attr(node, name));
    return true;
}

bool xml_edit::get_attr_value(xmlAttr* attribute, std::string& value) const {
    return assign_unless_empty(value, xml_value_of(attribute));
}

bool xml_edit::get_node_value(xml_node node, std::string& value) const {
    return assign_unless_empty(value, xml_value_of(node.get()));
}

xml_node xml_edit::find_node(const char* name) const {
    return find_below(get_root_node().get(), [=](xml_node node) { return node.is(name); });
}

xml_node xml_edit::search_node_by_node_value(const char* value, bool whole, bool case_sensitive) const {
    const value_query query{wide(value), whole, case_sensitive};
    return find_below(get_root_node().get(), [&](xmlNode* node) {
        return node->type == XML_ELEMENT_NODE && query.matches(xml_value_of(node));
    });
}

xml_node xml_edit::search_node_by_attr_value(const char* value, bool whole, bool case_sensitive) const {
    const value_query query{wide(value), whole, case_sensitive};
    return find_below(get_root_node().get(), [&](xmlNode* node) {
        xmlAttr* attribute = node->type == XML_ELEMENT_NODE ? node->properties : nullptr;
        while (attribute && !query.matches(xml_value_of(attribute)))
            attribute = attribute->next;
        return attribute != nullptr;
    });
}
