// The settings of the lyrics window, kept in memory for the run and stored in the library's own section. UI thread.
#pragma once

#include <string>

struct lyrics_settings {
    std::wstring site;
    std::wstring query;
    bool auto_show = false;
    bool prefer_tag = true;

    static lyrics_settings defaults();
    // Empty values give the defaults.
    static lyrics_settings load();
    // The site is kept by itself, also when the page refuses the rest.
    void save_site() const;
    void save_search() const;
};

lyrics_settings& current_lyrics_settings();
