#include "common/core/config_var.h"

#include "common/core/critsec.h"
#include "common/core/file_replacement.h"
#include "common/core/files.h"
#include "common/core/ini_text.h"
#include "common/core/paths.h"
#include "common/core/text.h"

namespace {

// Never destroyed: static objects may save their settings while the process ends.
critsec& settings_lock() {
    static auto* lock = new critsec;
    return *lock;
}

} // namespace

config_var::config_var() : ini_path_(join_path(program_folder(), L"vumo_player.ini")) {}
config_var::config_var(std::wstring ini_path) : ini_path_(std::move(ini_path)) {}
config_var::~config_var() = default;

stringx config_var::read(const wchar_t* section, const wchar_t* key) const {
    auto_sync guard(settings_lock());
    const ini_text settings(read_file(ini_path_).value_or(""));
    return from_utf8(settings.get(to_utf8(section), to_utf8(key)).value_or(""));
}

int config_var::read_int(const wchar_t* section, const wchar_t* key) const {
    return read(section, key).toint();
}

double config_var::read_float(const wchar_t* section, const wchar_t* key) const {
    return read(section, key).todouble();
}

void config_var::write(const wchar_t* section, const wchar_t* key, const wchar_t* value) const {
    auto_sync guard(settings_lock());
    const std::optional<std::string> stored = read_file(ini_path_);
    // Starting afresh because the file is locked for a moment would drop every other setting.
    if (!stored && file_exists(ini_path_))
        return;
    ini_text settings(stored.value_or(""));
    settings.set(to_utf8(section), to_utf8(key), to_utf8(or_empty(value)));
    if (settings.bytes() != stored)
        static_cast<void>(write_file(ini_path_, settings.bytes()));
}

void config_var::write_int(const wchar_t* section, const wchar_t* key, int value) const {
    write(section, key, std::to_wstring(value).c_str());
}

void config_var::write_float(const wchar_t* section, const wchar_t* key, double value) const {
    write(section, key, format_wide(L"%f", value).c_str());
}
