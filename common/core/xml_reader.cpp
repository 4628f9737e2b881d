#include "common/core/xml_reader.h"

#include <deque>
#include <span>

#include "common/core/files.h"
#include "common/core/text.h"
#include "common/core/xml_parser.h"

namespace {

// How libxml2 describes an attribute.
struct raw_attribute {
    const xmlChar* name;
    const xmlChar* prefix;
    const xmlChar* uri;
    const xmlChar* value;
    const xmlChar* value_end;
};

// libxml2 resolves every reference in an attribute except those to "&", which it spells this way.
void resolve_ampersands(std::string& value) {
    constexpr std::string_view reference = "&#38;";
    std::size_t kept = value.find('&');
    if (kept == value.npos)
        return;
    for (std::size_t next = kept; next < value.size(); next += value[kept++] == '&' ? reference.size() : 1)
        value[kept] = value[next];
    value.resize(kept);
}

} // namespace

// The elements that are open, from the root down.
class xml_element_stack {
public:
    explicit xml_element_stack(const xml_visitor& visit) : visit_(visit) {}

    bool read(xml_source source) {
        xmlSAXHandler handlers{};
        handlers.startElementNs = on_start;
        handlers.endElementNs = on_end;
        handlers.characters = handlers.ignorableWhitespace = on_text;
        return parse_xml_events(std::move(source), handlers, this);
    }

private:
    static xml_element_stack& of(void* parser) {
        return *static_cast<xml_element_stack*>(static_cast<xmlParserCtxt*>(parser)->_private);
    }

    static void on_start(void* parser, const xmlChar* name, const xmlChar*, const xmlChar*, int, const xmlChar**,
                         int attribute_count, int, const xmlChar** attributes) {
        xml_element& element = of(parser).push();
        element.name_ = as_chars(name);
        element.text_.clear();
        store(element, std::span(reinterpret_cast<const raw_attribute*>(attributes), attribute_count));
    }

    static void on_text(void* parser, const xmlChar* text, int size) {
        if (xml_element_stack& self = of(parser); self.open_ > 0)
            self.elements_[self.open_ - 1].text_.append(as_chars(text), size);
    }

    static void on_end(void* parser, const xmlChar*, const xmlChar*, const xmlChar*) {
        xml_element_stack& self = of(parser);
        self.visit_(self.elements_[--self.open_]);
    }

    static void store(xml_element& element, std::span<const raw_attribute> attributes) {
        if (element.attributes_.size() < attributes.size())
            element.attributes_.resize(attributes.size());
        element.attribute_count_ = 0;
        for (const raw_attribute& raw : attributes) {
            auto& slot = element.attributes_[element.attribute_count_++];
            slot.name = as_chars(raw.name);
            slot.value.assign(as_chars(raw.value), raw.value_end - raw.value);
            resolve_ampersands(slot.value);
        }
    }

    xml_element& push() {
        if (open_ == elements_.size()) {
            const xml_element* parent = elements_.empty() ? nullptr : &elements_.back();
            xml_element& element = elements_.emplace_back();
            element.parent_ = parent;
            element.depth_ = static_cast<int>(open_);
        }
        return elements_[open_++];
    }

    const xml_visitor& visit_;
    std::deque<xml_element> elements_;
    std::size_t open_ = 0;
};

bool xml_element::is(std::string_view name) const {
    return equal_ignoring_case(name_, name);
}

std::wstring xml_element::text() const {
    return from_utf8(text_);
}

std::wstring xml_element::attribute(std::string_view name) const {
    const std::string* value = find_attribute(name);
    return value ? from_utf8(*value) : std::wstring();
}

int xml_element::int_attribute(std::string_view name, int fallback) const {
    return parse_int(attribute(name)).value_or(fallback);
}

double xml_element::double_attribute(std::string_view name, double fallback) const {
    return parse_double(attribute(name)).value_or(fallback);
}

const std::string* xml_element::find_attribute(std::string_view name) const {
    for (const attribute_slot& slot : attributes())
        if (slot.name.size() == name.size() && equal_ignoring_case(slot.name, name))
            return &slot.value;
    return nullptr;
}

xml_read_result read_xml_file(const std::wstring& path, const xml_visitor& visit) {
    const unique_handle file = open_for_reading(path);
    if (!file)
        return file_exists(path) ? xml_read_result::broken : xml_read_result::missing;
    return xml_element_stack(visit).read(xml_source_of(file)) ? xml_read_result::ok : xml_read_result::broken;
}

bool read_xml_text(std::string_view bytes, const xml_visitor& visit) {
    return xml_element_stack(visit).read(xml_source_of(bytes));
}
