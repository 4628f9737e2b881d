// An XML data file as a tree that can be searched and changed. The operations here take UTF-8; `xml_node` offers the
// same in wide text. For files of many thousand elements see xml_reader.h and xml_writer.h. One thread uses an object
// at a time.
#pragma once

#include <string>

#include "common/core/xml_node.h"
#include "common/export.h"

struct _xmlDoc;

class VUMO_API xml_edit {
public:
    xml_edit() = default;
    xml_edit(const xml_edit&) = delete;
    xml_edit& operator=(const xml_edit&) = delete;
    virtual ~xml_edit();

    // A file that is missing or does not parse gives a document without a root, ready to be built and saved.
    bool open(const std::wstring& path);
    // False, and no document, when the bytes do not parse.
    bool open(const char* buffer, int size);
    // Whether the file that was opened exists but could not be understood. Saving over it sets it aside first.
    bool file_is_broken() const { return file_is_broken_; }

    // Success releases the document. After a failure the document is still held and the old file is still there.
    bool save();
    bool save(const std::wstring& path);
    bool close();

    xml_node get_root_node() const;
    // Replaces the former root. `content` may be null, here and below.
    xml_node add_root_node(const char* name, const char* content = nullptr);
    xml_node add_node(xml_node parent, const char* name, const char* content = nullptr);
    void set_node(xml_node node, const char* content);
    bool remove_node(xml_node node);

    // Both replace an attribute of the same name, since a file that repeats one could not be read again.
    _xmlAttr* add_attr(xml_node node, const char* name, const char* value);
    void set_attr(xml_node node, const char* name, const char* value);
    _xmlAttr* get_attr(xml_node node, const char* name) const;
    bool remove_attr(xml_node node, const char* name);

    // False, and `value` unchanged, when there is no text.
    bool get_attr_value(_xmlAttr* attribute, std::string& value) const;
    bool get_node_value(xml_node node, std::string& value) const;

    // The first match below the root, in document order.
    xml_node find_node(const char* name) const;
    xml_node search_node_by_node_value(const char* value, bool whole, bool case_sensitive) const;
    xml_node search_node_by_attr_value(const char* value, bool whole, bool case_sensitive) const;

private:
    _xmlDoc* document_ = nullptr;
    std::wstring path_;
    bool file_is_broken_ = false;
};
