// What the file and folder dialogs remember.
#pragma once

#include <windows.h>

#include <string>

// The size that a dialog had last time, kept under two keys of the section "app".
class stored_dialog_size {
public:
    // Writes the defaults where there is no value yet.
    stored_dialog_size(const wchar_t* width_key, const wchar_t* height_key, SIZE fallback);
    void save() const;

    // Never larger than the screen.
    SIZE size;

private:
    const wchar_t* width_key_;
    const wchar_t* height_key_;
};

// The folder that a dialog opens in, kept in the section "app". It is the documents folder where the value is missing
// (which is then written) or too long for the system's dialogs.
std::wstring load_dialog_folder(const wchar_t* key);
void save_dialog_folder(const wchar_t* key, const std::wstring& folder);
