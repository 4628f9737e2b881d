/*
 * Keeps the bind folder definitions in an XML file and collects the files they select. Reading,
 * saving and deleting each open the document anew, so no state is shared between calls. Edits work
 * on the parsed document and reach the disk with its save. Collecting scans the folders first and
 * then runs each file's path through the title format and the chosen mode; an incomplete filter
 * keeps nothing.
 */
#include "library/bind_folders.h"

#include "common/core/core.h"
#include "common/core/paths.h"
#include "common/core/text.h"
#include "common/core/utility.h"
#include "common/core/xml_edit.h"
#include "contracts/list_info.h"
#include "contracts/module.h"

#include <objbase.h>

#include <algorithm>

namespace {

bool is_yes(std::wstring_view value) {
    return equal_ignoring_case(value, L"yes");
}

const wchar_t* yes_or_no(bool value) {
    return value ? L"yes" : L"no";
}

bool open_file(xml_edit& document) {
    std::wstring file = bind_folder_file();
    // A first save needs the directory; CreateDirectoryW leaves an existing one alone.
    CreateDirectoryW(std::wstring(folder_of(file)).c_str(), nullptr);
    return document.open(file);
}

bool is_definition(xml_node node) {
    return node.has_attribute("key") && node.has_attribute("name");
}

// The first "bind" element below the root and the definitions among the elements that follow it.
std::vector<xml_node> definitions_in(const xml_edit& document) {
    std::vector<xml_node> found;
    for (xml_node node = document.find_node("bind"); node; node = node.next_sibling())
        if (is_definition(node))
            found.push_back(node);
    return found;
}

// With duplicate keys the first definition in file order is found, so a save or delete touches
// only that one.
xml_node definition_of(const xml_edit& document, const std::wstring& key) {
    for (xml_node node : definitions_in(document))
        if (node.attribute("key") == key)
            return node;
    return {};
}

bind_folder read_definition(xml_node node) {
    bind_folder definition{.key = node.attribute("key"), .name = node.attribute("name")};
    // Attributes are recognised whatever the child's element name. Folders add up, while for the
    // filter's attributes the last child that has one wins.
    for (xml_node child : node.children()) {
        if (child.has_attribute("path"))
            definition.folders.push_back({child.attribute("path"), is_yes(child.attribute("sub"))});
        if (child.has_attribute("use"))
            definition.filter_enabled = is_yes(child.attribute("use"));
        if (child.has_attribute("dest"))
            definition.condition = child.attribute("dest");
        if (child.has_attribute("keyword"))
            definition.keywords = child.attribute("keyword");
        // A missing number, such as the empty type of a switched-off filter, reads as 0, which is
        // any_keyword.
        if (child.has_attribute("type"))
            definition.mode = parse_int(child.attribute("type")).value_or(0);
    }
    return definition;
}

void write_definition(xml_node root, const bind_folder& definition) {
    xml_node bind = root.add_child("bind");
    bind.set_attribute("key", definition.key);
    bind.set_attribute("name", definition.name);
    for (const bind_folder_location& folder : definition.folders) {
        xml_node element = bind.add_child("folder");
        element.set_attribute("path", folder.path);
        element.set_attribute("sub", yes_or_no(folder.include_subfolders));
    }
    // Only what the filter uses is written: switched off, it loses condition, keywords and mode;
    // in mode 2 the condition and the type "2" are written and the keyword is empty.
    bool on = definition.filter_enabled;
    xml_node filtering = bind.add_child("filtering");
    filtering.set_attribute("use", yes_or_no(on));
    filtering.set_attribute("dest", on ? definition.condition : L"");
    bool keyed = on && definition.mode != static_cast<int>(bind_filter_mode::nonzero_number);
    filtering.set_attribute("keyword", keyed ? definition.keywords : L"");
    filtering.set_attribute("type", on ? std::to_wstring(definition.mode) : L"");
}

std::wstring new_key() {
    GUID guid{};
    CoCreateGuid(&guid);
    // The text form takes 38 characters and a null.
    wchar_t text[40];
    StringFromGUID2(guid, text, std::size(text));
    return text;
}

// The pieces must come in lower case, since only the text is lowered here. With the pieces "rock"
// and "live", the text "Live at Home" passes any_keyword but not every_keyword. A mode outside the
// enumeration keeps nothing.
bool keeps(const bind_folder& definition, const std::vector<std::wstring>& pieces, const std::wstring& file) {
    list_info record;
    record.path = file;
    std::wstring text = core::title_format(definition.condition.c_str(), &record);
    switch (static_cast<bind_filter_mode>(definition.mode)) {
    case bind_filter_mode::nonzero_number:
        // Text that is no number counts as 0 and drops the file.
        return parse_int(text).value_or(0) != 0;
    case bind_filter_mode::any_keyword:
        text = lower_case(text);
        return std::any_of(pieces.begin(), pieces.end(),
                           [&](const std::wstring& piece) { return text.find(piece) != text.npos; });
    case bind_filter_mode::every_keyword:
        text = lower_case(text);
        return std::all_of(pieces.begin(), pieces.end(),
                           [&](const std::wstring& piece) { return text.find(piece) != text.npos; });
    }
    return false;
}

} // namespace

std::wstring bind_folder_file() {
    return join_path(join_path(folder_of(get_module_path()), L"library"), L"bindfolder.xml");
}

void read_bind_folder_list(std::vector<std::wstring>& keys, std::vector<std::wstring>& names) {
    // Both lists grow together, so an index means the same definition in each; they stay empty if
    // the file cannot be opened.
    keys.clear();
    names.clear();
    xml_edit document;
    if (!open_file(document))
        return;
    for (xml_node node : definitions_in(document)) {
        keys.push_back(node.attribute("key"));
        names.push_back(node.attribute("name"));
    }
}

bool read_bind_folder(const std::wstring& key, bind_folder& definition) {
    xml_edit document;
    if (key.empty() || !open_file(document))
        return false;
    xml_node node = definition_of(document, key);
    if (!node)
        return false;
    definition = read_definition(node);
    return true;
}

bool save_bind_folder(bind_folder& definition) {
    xml_edit document;
    open_file(document);
    xml_node root = document.get_root_node();
    if (!root)
        root = document.add_root_node("library");
    // The new key goes back to the caller through definition, so saving the same object again
    // replaces this entry instead of adding another.
    if (definition.key.empty())
        definition.key = new_key();
    else if (xml_node old = definition_of(document, definition.key))
        old.remove();
    write_definition(root, definition);
    return document.save();
}

bool delete_bind_folder(const std::wstring& key) {
    xml_edit document;
    open_file(document);
    // With no definition stored there is nothing to delete, and the file is not written.
    if (!document.find_node("bind"))
        return true;
    if (xml_node old = definition_of(document, key))
        old.remove();
    return document.save();
}

std::vector<std::wstring> collect_bind_folder_files(const bind_folder& definition) {
    std::wstring mask = core::build_openfolder_mask(false);
    std::vector<std::wstring> scanned;
    for (const bind_folder_location& folder : definition.folders) {
        std::vector<std::wstring> files;
        utility::find_files(folder.path.c_str(), mask.c_str(), files, folder.include_subfolders);
        // Overlapping folders are not merged: a file reached through two of them is listed twice.
        scanned.insert(scanned.end(), files.begin(), files.end());
    }
    if (!definition.filter_enabled)
        return scanned;

    std::vector<std::wstring> pieces;
    std::wstring keywords = lower_case(definition.keywords);
    for (std::wstring_view piece : split(keywords, L'|'))
        pieces.emplace_back(piece);
    bool by_number = definition.mode == static_cast<int>(bind_filter_mode::nonzero_number);
    // A filter that is on but lacks its condition, or its keywords in a keyword mode, selects
    // nothing rather than everything.
    if (definition.condition.empty() || (!by_number && definition.keywords.empty()))
        return {};
    std::vector<std::wstring> kept;
    for (const std::wstring& file : scanned)
        if (keeps(definition, pieces, file))
            kept.push_back(file);
    return kept;
}

std::vector<std::wstring> collect_bind_folder_files(const std::wstring& key) {
    bind_folder definition;
    if (!read_bind_folder(key, definition))
        return {};
    return collect_bind_folder_files(definition);
}
