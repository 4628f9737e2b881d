/*
 * Offers the WMA profiles as a list and stores the chosen index in `wma_settings` for the page's
 * own use.
 */
#include "plugins/encoder/wma/wma_page.h"

#include "plugins/encoder/wma/wma_profiles.h"

namespace {

constexpr unsigned page_template = 102;
constexpr int profile_list = 1001;

} // namespace

wma_page::wma_page(const wchar_t* name, writer_use use) : options_page(page_template, name, L"Encoder"), use_(use) {}

void wma_page::on_create() {
    std::vector<std::wstring> labels;
    for (const wma_profile& profile : wma_profiles)
        labels.push_back(profile.label);
    set_choices(profile_list, labels, read_wma_profile(use_));
}

void wma_page::on_apply() {
    // A negative index means no selection, and the stored profile then stays.
    if (selection(profile_list) >= 0)
        wma_settings.write(use_, {selection(profile_list)});
}

// Writes no setting itself; that is left to `on_apply`.
void wma_page::on_reset() {
    select(profile_list, wma_default_profile);
}
