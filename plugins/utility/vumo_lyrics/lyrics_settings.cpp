#include "plugins/utility/vumo_lyrics/lyrics_settings.h"

#include "common/core/config_section.h"

lyrics_settings lyrics_settings::defaults() {
    // No public service answers this query, so the user names the site.
    return {.site = L"",
            .query = L"song=%title%&singer=%artist%$if2(not(or2(%title%,%artist%)),join2(\"&title=\",fname(%file%)))"};
}

lyrics_settings lyrics_settings::load() {
    const config_section settings = own_config_section();
    const lyrics_settings fallback = defaults();
    return {.site = settings.read(L"site", fallback.site),
            .query = settings.read(L"query", fallback.query),
            .auto_show = settings.read_int(L"auto_show", 0) != 0,
            .prefer_tag = settings.read_int(L"tag", 1) != 0};
}

lyrics_settings& current_lyrics_settings() {
    static lyrics_settings settings = lyrics_settings::defaults();
    return settings;
}
