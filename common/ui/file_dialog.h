#pragma once

#include <windows.h>

#include <commdlg.h>

#include <string>
#include <vector>

#include "common/export.h"

// The system's open or save dialog in the program's skin; without the skin library, in the system's own look. It
// remembers its size and the folder of the last choice. User-interface thread only.
class VUMO_API file_dialog {
public:
    // The texts may be null. `flags` are OFN_ flags, and `filter` reads "description|pattern|…||".
    file_dialog(bool open, const wchar_t* default_extension, const wchar_t* file_name, DWORD flags,
                const wchar_t* filter, HWND parent);
    virtual ~file_dialog() = default;

    // IDOK or IDCANCEL.
    int modal();

    // The full paths of all chosen files.
    const std::vector<std::wstring>& get_paths() const { return paths_; }

    // The chosen file; with several, their folder.
    std::wstring get_path() const;

    // Of a single chosen file: its name, the extension without the dot, and the name without the extension.
    std::wstring get_file() const;
    std::wstring get_extension() const;
    std::wstring get_title() const;

    // Another way through `get_paths`. The position is null after the last.
    using position = const std::wstring*;
    position get_start_position() const { return paths_.empty() ? nullptr : paths_.data(); }
    std::wstring get_next_path(position& next) const;

    // Counted from 1: the filter to start with, and afterwards the one that the user chose.
    DWORD filter_index = 1;

private:
    bool ask_user(OPENFILENAMEW& request) const;

    bool open_dialog_;
    std::wstring default_extension_, file_name_, filter_;
    DWORD flags_;
    HWND parent_;
    std::vector<std::wstring> paths_;
};
