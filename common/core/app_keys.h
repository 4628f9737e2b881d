// The section "app" of the settings file, and the values of it that the host reads: the General page of the options
// sets them. Every other value of the section is declared, with its default, in the rows of the window that keeps it.
#pragma once

#include "common/core/config_section.h"
#include "common/core/settings_table.h"

inline config_section app_section() {
    return config_section(L"app");
}

struct start_choices {
    // Files opened from the shell are appended to the list, rather than replacing it.
    bool shell_appends = false;
    // The active playlist plays at start.
    bool auto_start = false;

    static start_choices load();
    void save() const;
};

inline constexpr setting_row<start_choices> start_choice_rows[] = {
    setting_row<start_choices>::at<&start_choices::shell_appends>(L"shell", false),
    setting_row<start_choices>::at<&start_choices::auto_start>(L"auto_start", false),
};

inline start_choices start_choices::load() {
    start_choices loaded;
    load_settings(app_section(), start_choice_rows, loaded);
    return loaded;
}

inline void start_choices::save() const {
    save_settings(app_section(), start_choice_rows, *this);
}
