/*
 * Moves the lyrics settings between the option controls and the shared settings object. on_create
 * fills the controls, on_apply writes them back and stores them, and on_reset puts the defaults
 * into the controls alone, so the settings change only once the page is applied.
 */
#include "plugins/utility/vumo_lyrics/lyrics_page.h"

#include "common/core/product.h"
#include "plugins/utility/vumo_lyrics/lyrics_settings.h"
#include "plugins/utility/vumo_lyrics/resource.h"

namespace {

// The most characters kept of the site or the query; anything beyond is cut off on apply.
constexpr std::size_t field_room = 1024;

} // namespace

lyrics_page::lyrics_page() : options_page(IDD_LYRICS_PAGE, L"Lyrics", L"Others") {}

void lyrics_page::on_create() {
    const lyrics_settings& settings = current_lyrics_settings();
    set_checked(IDC_AUTO_SHOW, settings.auto_show);
    set_checked(IDC_PREFER_TAG, settings.prefer_tag);
    set_text(IDC_SITE, settings.site);
    set_text(IDC_QUERY, settings.query);
}

void lyrics_page::on_apply() {
    lyrics_settings& settings = current_lyrics_settings();
    // No site is known until the user names one, so an empty one is kept: the window then says that none is set.
    settings.site = text(IDC_SITE).substr(0, field_room);
    settings.save_site();
    const std::wstring query = text(IDC_QUERY).substr(0, field_room);
    // An empty query keeps the old query and both switches, in memory and in the store; the site
    // has already been saved by then.
    if (query.empty()) {
        MessageBoxW(owner_window(), L"가사 정보를 찾기 위한 쿼리 문자열을 입력하십시오", product_name, MB_OK);
        return;
    }
    settings.query = query;
    settings.auto_show = checked(IDC_AUTO_SHOW);
    settings.prefer_tag = checked(IDC_PREFER_TAG);
    settings.save_search();
}

void lyrics_page::on_reset() {
    const lyrics_settings defaults = lyrics_settings::defaults();
    set_checked(IDC_AUTO_SHOW, defaults.auto_show);
    set_checked(IDC_PREFER_TAG, defaults.prefer_tag);
    set_text(IDC_SITE, defaults.site);
    set_text(IDC_QUERY, defaults.query);
}
