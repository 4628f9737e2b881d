#include "common/core/xml_parser.h"

#include <libxml/SAX2.h>

#include "common/core/text.h"

namespace {

struct parse_result {
    bool well_formed = false;
    unique_xml_document document;
};

// Entities can name local files or expand to gigabytes, and none of our formats has a use for them.
void refuse_entity(void* context, const xmlChar*, int, const xmlChar*, const xmlChar*, xmlChar*) {
    auto* parser = static_cast<xmlParserCtxt*>(context);
    parser->wellFormed = 0;
    xmlStopParser(parser);
}

parse_result parse(xml_source& source, xmlSAXHandler handlers, void* state) {
    [[maybe_unused]] static const bool initialised = (xmlInitParser(), true);
    handlers.initialized = XML_SAX2_MAGIC;
    handlers.entityDecl = refuse_entity;
    handlers.serror = [](void*, auto) {};
    const auto read = [](void* from, char* buffer, int size) {
        return (*static_cast<xml_source*>(from))(buffer, size);
    };
    const std::unique_ptr<xmlParserCtxt, decltype(&xmlFreeParserCtxt)> parser(
        xmlCreateIOParserCtxt(&handlers, nullptr, read, nullptr, &source, XML_CHAR_ENCODING_NONE), xmlFreeParserCtxt);
    if (!parser)
        return {};
    parser->_private = state;
    // The blanks between elements go, or a document that is saved again would lose its indentation.
    xmlCtxtUseOptions(parser.get(), XML_PARSE_NONET | XML_PARSE_NOBLANKS | XML_PARSE_NOCDATA);
    xmlParseDocument(parser.get());
    return {parser->wellFormed && !parser->disableSAX, unique_xml_document(parser->myDoc)};
}

bool is_forbidden(wchar_t c) {
    return c < L' ' ? c != L'\t' && c != L'\n' && c != L'\r' : c >= 0xFFFE;
}

} // namespace

xml_source xml_source_of(const unique_handle& file) {
    return [handle = file.get()](char* buffer, int size) {
        DWORD count = 0;
        return ReadFile(handle, buffer, size, &count, nullptr) ? static_cast<int>(count) : -1;
    };
}

xml_source xml_source_of(std::string_view bytes) {
    return [bytes](char* buffer, int size) mutable {
        const std::size_t count = bytes.copy(buffer, size);
        bytes.remove_prefix(count);
        return static_cast<int>(count);
    };
}

unique_xml_document parse_xml_document(xml_source source) {
    xmlSAXHandler tree_builder{};
    xmlSAXVersion(&tree_builder, 2);
    parse_result result = parse(source, tree_builder, nullptr);
    return result.well_formed ? std::move(result.document) : nullptr;
}

bool parse_xml_events(xml_source source, xmlSAXHandler handlers, void* state) {
    return parse(source, handlers, state).well_formed;
}

std::string to_xml_characters(std::wstring_view text) {
    std::wstring allowed(text);
    std::erase_if(allowed, is_forbidden);
    return to_utf8(allowed);
}
