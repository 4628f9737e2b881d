/*
 * Loads and stores the lyrics settings through two tables that bind each field to a key and, where
 * given, a default. The site has a table to itself, so it can be saved without the query and the
 * switches, while load reads both tables into one object.
 */
#include "plugins/utility/vumo_lyrics/lyrics_settings.h"

#include "common/core/config_section.h"
#include "common/core/settings_table.h"

namespace {

// No public service answers this query, so the user names the site.
constexpr const wchar_t* default_query =
    L"song=%title%&singer=%artist%$if2(not(or2(%title%,%artist%)),join2(\"&title=\",fname(%file%)))";

using row = setting_row<lyrics_settings>;

constexpr row site_rows[] = {row::at<&lyrics_settings::site>(L"site")};

// The defaults of the two switches repeat the initial values in the struct, so both places must
// change together.
constexpr row search_rows[] = {
    row::at<&lyrics_settings::query>(L"query", default_query),
    row::at<&lyrics_settings::auto_show>(L"auto_show", false),
    row::at<&lyrics_settings::prefer_tag>(L"tag", true),
};

} // namespace

lyrics_settings lyrics_settings::defaults() {
    return {.site = L"", .query = default_query};
}

lyrics_settings lyrics_settings::load() {
    const config_section settings = own_config_section();
    lyrics_settings loaded;
    load_settings(settings, site_rows, loaded);
    load_settings(settings, search_rows, loaded);
    return loaded;
}

void lyrics_settings::save_site() const {
    save_settings(own_config_section(), site_rows, *this);
}

void lyrics_settings::save_search() const {
    save_settings(own_config_section(), search_rows, *this);
}

lyrics_settings& current_lyrics_settings() {
    // Made on first use with the defaults. Callers share this one object by reference, so a change
    // shows at the next read.
    static lyrics_settings settings = lyrics_settings::defaults();
    return settings;
}
