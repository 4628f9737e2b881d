/*
 * Keeps the size and folder of a file dialog in the application's settings section. Each value is
 * described by a small table of rows built from the caller's keys, and the same rows serve loading
 * and saving. A size is read once, on construction, and goes back only through save; folders are
 * loaded and saved by free functions that hold no state.
 */
#include "common/ui/shell_dialog_settings.h"

#include <algorithm>

#include "common/core/app_keys.h"
#include "common/core/settings_table.h"
#include "common/core/utility.h"

namespace {

struct dialog_lengths {
    int width = 0;
    int height = 0;
};

using length_row = setting_row<dialog_lengths>;

// A function cannot return a bare array, hence the struct around it.
struct length_rows {
    length_row rows[2];
};

length_rows rows_of(const wchar_t* width_key, const wchar_t* height_key, dialog_lengths fallback = {}) {
    return {{length_row::at<&dialog_lengths::width>(width_key, fallback.width),
             length_row::at<&dialog_lengths::height>(height_key, fallback.height)}};
}

struct dialog_folder {
    std::wstring path;
};

using folder_row = setting_row<dialog_folder>;

struct folder_rows {
    folder_row rows[1];
};

folder_rows rows_of(const wchar_t* key) {
    return {{folder_row::at<&dialog_folder::path>(key)}};
}

std::wstring documents_folder() {
    return utility::find_system_folder(utility::documents_folder).wstr();
}

} // namespace

stored_dialog_size::stored_dialog_size(const wchar_t* width_key, const wchar_t* height_key, SIZE fallback)
    : width_key_(width_key), height_key_(height_key) {
    const dialog_lengths defaults{int(fallback.cx), int(fallback.cy)};
    const length_rows lengths = rows_of(width_key, height_key, defaults);
    // Each key is checked by itself: if only the width is stored, only the height is written from
    // the fallback.
    for (const length_row& row : lengths.rows)
        if (!app_section().has(row.key))
            save_setting(app_section(), row, defaults);
    dialog_lengths stored;
    load_settings(app_section(), lengths.rows, stored);
    // Keeps the size within the whole desktop, across all monitors: on one 1920 wide, a stored
    // 5000 becomes 1920 and -10 becomes 0. The stored value stays as it is until save.
    size = {std::clamp(stored.width, 0, GetSystemMetrics(SM_CXVIRTUALSCREEN)),
            std::clamp(stored.height, 0, GetSystemMetrics(SM_CYVIRTUALSCREEN))};
}

void stored_dialog_size::save() const {
    save_settings(app_section(), rows_of(width_key_, height_key_).rows, dialog_lengths{int(size.cx), int(size.cy)});
}

std::wstring load_dialog_folder(const wchar_t* key) {
    const folder_rows folder = rows_of(key);
    dialog_folder stored;
    load_settings(app_section(), folder.rows, stored);
    if (stored.path.empty()) {
        stored.path = documents_folder();
        save_settings(app_section(), folder.rows, stored);
    }
    // A path of MAX_PATH characters or more leaves no room for the terminator in a buffer of that
    // size, so the documents folder stands in for it, this time without being saved.
    return stored.path.empty() || stored.path.size() >= MAX_PATH ? documents_folder() : stored.path;
}

void save_dialog_folder(const wchar_t* key, const std::wstring& folder) {
    // The folder is stored unchecked; load_dialog_folder deals with one that is empty or too long.
    save_settings(app_section(), rows_of(key).rows, dialog_folder{folder});
}
