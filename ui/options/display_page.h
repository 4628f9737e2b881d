// How the playlists show their rows: icons or numbers, the font, and the title format with its history.
#pragma once

#include "common/ui/options_page.h"

class display_page : public options_page {
public:
    display_page();

private:
    void on_create() override;
    void on_command(int id, int code) override;
    void on_apply() override;
    void on_reset() override;

    void show_look(bool icons, const std::wstring& face, const std::wstring& points);
    void store_look();
    void load_history();
    void store_history();
};
