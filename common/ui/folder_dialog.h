#pragma once

#include <windows.h>

#include <string>

#include "common/export.h"

// The system's folder browser in the program's skin; without the skin library, in the system's own look. It remembers
// its size and the last choice. User-interface thread only, with OLE initialised.
class VUMO_API folder_dialog {
public:
    // The second argument is not used.
    explicit folder_dialog(bool include_subfolders = false, const wchar_t* = nullptr)
        : include_subfolders_(include_subfolders) {}
    virtual ~folder_dialog() = default;

    // IDOK when a folder was chosen, otherwise IDCANCEL.
    int modal(HWND parent);

    const wchar_t* get_path() const { return selected_folder_.c_str(); }
    bool get_subfolder() const { return include_subfolders_; }

    // Offers the check box "하위 폴더 포함".
    bool show_subfolder_check = false;

private:
    bool include_subfolders_;
    std::wstring selected_folder_;
};
