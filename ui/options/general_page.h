// Where the program shows itself, and how it answers the shell, its own start and the media keys.
#pragma once

#include "common/ui/options_page.h"

class general_page : public options_page {
public:
    general_page();

private:
    // As constructed, the defaults.
    struct choices {
        bool in_tray = false;
        bool shell_appends = false;
        bool auto_start = false;
        bool media_keys = true;
    };

    void on_create() override;
    void on_apply() override;
    void on_reset() override;

    void show_choices(const choices& shown);
};
