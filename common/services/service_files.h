// The menu, action and hotkey files, which lie beside vumo_common.
#pragma once

#include "common/core/xml_edit.h"

#include <windows.h>

// A file that is missing or does not parse reads as one without elements.
class service_file {
public:
    explicit service_file(const wchar_t* name);

    xml_node root() const { return document_.get_root_node(); }
    // Starts the contents anew; `save` writes them.
    xml_node replace_root(const char* name) { return document_.add_root_node(name); }
    [[nodiscard]] bool save() { return document_.save(); }
    // True when there is no such file afterwards.
    [[nodiscard]] bool remove();

private:
    std::wstring path_;
    xml_edit document_;
};

// A settings file of the program folder that could not be written or removed, named with why.
void report_failed_save(HWND owner, const wchar_t* name);
