#include "common/ui/shell_dialog_settings.h"

#include <algorithm>

#include "common/core/app_keys.h"
#include "common/core/utility.h"

namespace {

config_section settings() {
    return app_section();
}

int load_length(const wchar_t* key, int fallback, int screen_metric) {
    if (!settings().has(key))
        settings().write_int(key, fallback);
    return std::clamp(settings().read_int(key, fallback), 0, GetSystemMetrics(screen_metric));
}

std::wstring documents_folder() {
    return utility::find_system_folder(utility::documents_folder).wstr();
}

} // namespace

stored_dialog_size::stored_dialog_size(const wchar_t* width_key, const wchar_t* height_key, SIZE fallback)
    : size{load_length(width_key, fallback.cx, SM_CXVIRTUALSCREEN),
           load_length(height_key, fallback.cy, SM_CYVIRTUALSCREEN)},
      width_key_(width_key), height_key_(height_key) {}

void stored_dialog_size::save() const {
    settings().write_int(width_key_, size.cx);
    settings().write_int(height_key_, size.cy);
}

std::wstring load_dialog_folder(const wchar_t* key) {
    if (!settings().has(key))
        settings().write(key, documents_folder());
    const std::wstring folder = settings().read(key);
    return folder.empty() || folder.size() >= MAX_PATH ? documents_folder() : folder;
}

void save_dialog_folder(const wchar_t* key, const std::wstring& folder) {
    settings().write(key, folder);
}
