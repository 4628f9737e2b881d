/*
 * Passes reads and writes on to a config_var under one fixed section name. The typed reads go
 * through read, so all of them treat an empty text as missing, and the writes hand back the result
 * of config_var.
 */
#include "common/core/config_section.h"

#include "common/core/paths.h"
#include "common/core/text.h"

config_section::config_section(std::wstring name, const config_var& file) : name_(std::move(name)), file_(file) {}

config_section config_section::of_library(HMODULE library) {
    return config_section(std::wstring(file_name_of(module_file_path(library))));
}

bool config_section::has(const wchar_t* key) const {
    return !read(key).empty();
}

std::wstring config_section::read(const wchar_t* key, std::wstring_view fallback) const {
    const stringx text = file_.read(name_.c_str(), key);
    return text.length() == 0 ? std::wstring(fallback) : text.wstr();
}

// There is no fallback here: the caller must handle empty texts itself.
std::vector<std::wstring> config_section::read_each(std::span<const std::wstring> keys) const {
    std::vector<std::wstring> texts;
    texts.reserve(keys.size());
    for (const stringx& text : file_.read_each(name_.c_str(), keys))
        texts.push_back(text.wstr());
    return texts;
}

// The fallback covers only a missing or empty text; any other text is converted, even one that is
// no number.
int config_section::read_int(const wchar_t* key, int fallback) const {
    const stringx text = read(key);
    return text.length() == 0 ? fallback : text.toint();
}

double config_section::read_float(const wchar_t* key, double fallback) const {
    const stringx text = read(key);
    return text.length() == 0 ? fallback : text.todouble();
}

// The fallback travels as 1 or 0, and any stored number but zero reads as true.
bool config_section::read_bool(const wchar_t* key, bool fallback) const {
    return read_int(key, fallback) != 0;
}

// The view need not end in a zero, so it is copied into a string that does.
bool config_section::write(const wchar_t* key, std::wstring_view value) const {
    return file_.write(name_.c_str(), key, std::wstring(value).c_str());
}

bool config_section::write_int(const wchar_t* key, int value) const {
    return file_.write_int(name_.c_str(), key, value);
}

bool config_section::write_float(const wchar_t* key, double value) const {
    return file_.write_float(name_.c_str(), key, value);
}

bool config_section::write_bool(const wchar_t* key, bool value) const {
    return write_int(key, value ? 1 : 0);
}
