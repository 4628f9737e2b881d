#include "common/core/xml_node.h"

#include "common/core/text.h"
#include "common/core/xml_parser.h"

namespace {

std::string text_in(const xmlNode* first_child) {
    std::string text;
    for (const xmlNode* child = first_child; child; child = child->next)
        if (child->type == XML_TEXT_NODE)
            text += as_chars(child->content);
    return text;
}

xml_node first_element_from(xmlNode* node, std::string_view name) {
    while (node && !(node->type == XML_ELEMENT_NODE && (name.empty() || xml_node(node).is(name))))
        node = node->next;
    return node;
}

} // namespace

std::string xml_value_of(xmlNode* node) {
    return text_in(node ? node->children : nullptr);
}

std::string xml_value_of(xmlAttr* attribute) {
    return text_in(attribute ? attribute->children : nullptr);
}

std::string_view xml_node::name() const {
    return as_chars(node_ ? node_->name : nullptr);
}

bool xml_node::is(std::string_view name) const {
    return equal_ignoring_case(this->name(), name);
}

std::wstring xml_node::text() const {
    return from_utf8(xml_value_of(node_));
}

xmlAttr* xml_node::find_attribute(std::string_view name) const {
    xmlAttr* attribute = node_ && node_->type == XML_ELEMENT_NODE ? node_->properties : nullptr;
    while (attribute && !equal_ignoring_case(as_chars(attribute->name), name))
        attribute = attribute->next;
    return attribute;
}

std::wstring xml_node::attribute(std::string_view name) const {
    return from_utf8(xml_value_of(find_attribute(name)));
}

int xml_node::int_attribute(std::string_view name, int fallback) const {
    return parse_int(attribute(name)).value_or(fallback);
}

double xml_node::double_attribute(std::string_view name, double fallback) const {
    return parse_double(attribute(name)).value_or(fallback);
}

xml_node xml_node::parent() const {
    return node_ && node_->parent && node_->parent->type == XML_ELEMENT_NODE ? node_->parent : nullptr;
}

xml_node xml_node::child(std::string_view name) const {
    return first_element_from(node_ ? node_->children : nullptr, name);
}

xml_node xml_node::next_sibling(std::string_view name) const {
    return first_element_from(node_ ? node_->next : nullptr, name);
}

std::vector<xml_node> xml_node::children(std::string_view name) const {
    std::vector<xml_node> elements;
    for (xml_node element = child(name); element; element = element.next_sibling(name))
        elements.push_back(element);
    return elements;
}

xml_node xml_node::add_child(const char* name, std::wstring_view text) const {
    const xml_node element = xmlNewChild(node_, nullptr, as_xml(name), nullptr);
    element.set_text(text);
    return element;
}

void xml_node::set_text(std::wstring_view text) const {
    // Setting the content in one call would read "&" as the start of an entity.
    xmlNodeSetContent(node_, nullptr);
    xmlNodeAddContent(node_, as_xml(to_xml_characters(text).c_str()));
}

void xml_node::set_attribute(const char* name, std::wstring_view value) const {
    const xmlAttr* existing = find_attribute(name);
    xmlSetProp(node_, existing ? existing->name : as_xml(name), as_xml(to_xml_characters(value).c_str()));
}

void xml_node::set_attribute(const char* name, int value) const {
    set_attribute(name, std::to_wstring(value));
}

void xml_node::remove() {
    xmlUnlinkNode(node_);
    xmlFreeNode(std::exchange(node_, nullptr));
}
