// One section of the settings file, with reads that fall back to a default when a value is missing or empty.
#pragma once

#include <windows.h>

#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "common/core/config_var.h"
#include "common/export.h"

class VUMO_API config_section {
public:
    explicit config_section(std::wstring name, const config_var& file = {});

    // The section named after a library's file, such as "vumo_playback.dll".
    static config_section of_library(HMODULE library);

    bool has(const wchar_t* key) const;
    std::wstring read(const wchar_t* key, std::wstring_view fallback = {}) const;
    // The texts of these keys, empty where missing, from one look at the file.
    std::vector<std::wstring> read_each(std::span<const std::wstring> keys) const;
    int read_int(const wchar_t* key, int fallback = 0) const;
    double read_float(const wchar_t* key, double fallback = 0) const;
    // Stored as 1 or 0.
    bool read_bool(const wchar_t* key, bool fallback = false) const;

    // False when the file could not be written; it keeps what it held.
    bool write(const wchar_t* key, std::wstring_view value) const;
    bool write_int(const wchar_t* key, int value) const;
    bool write_float(const wchar_t* key, double value) const;
    bool write_bool(const wchar_t* key, bool value) const;

private:
    std::wstring name_;
    config_var file_;
};

extern "C" IMAGE_DOS_HEADER __ImageBase;

// The section of the library that the calling code is linked into.
inline config_section own_config_section() {
    return config_section::of_library(reinterpret_cast<HMODULE>(&__ImageBase));
}
