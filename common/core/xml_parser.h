// What `xml_edit`, the streaming reader and the writer share: libxml2 set up for untrusted input, and the rule of
// which characters may reach a file. Internal to them.
#pragma once

#include <libxml/parser.h>

#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include "common/core/handles.h"

// Fills the buffer and returns the count: 0 at the end, -1 on failure.
using xml_source = std::function<int(char* buffer, int size)>;
xml_source xml_source_of(const unique_handle& file);
xml_source xml_source_of(std::string_view bytes);

struct xml_document_closer {
    void operator()(xmlDoc* document) const { xmlFreeDoc(document); }
};
using unique_xml_document = std::unique_ptr<xmlDoc, xml_document_closer>;

// Neither opens any file or address that a document names, and both refuse one that declares entities.
unique_xml_document parse_xml_document(xml_source source);
// The handlers receive the parser context, whose `_private` is `state`.
bool parse_xml_events(xml_source source, xmlSAXHandler handlers, void* state);

// UTF-8 without the characters that XML 1.0 forbids.
std::string to_xml_characters(std::wstring_view text);

inline const char* as_chars(const xmlChar* text) {
    return text ? reinterpret_cast<const char*>(text) : "";
}

inline const xmlChar* as_xml(const char* text) {
    return reinterpret_cast<const xmlChar*>(text);
}
