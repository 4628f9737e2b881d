/*
 * Keeps the archive settings in the plugin's configuration section and shows them on an options
 * page. One table of rows drives loading, saving and the controls, so a new setting needs a field
 * and a row.
 */
#include "plugins/input/archive/archive_page.h"

#include "common/core/config_section.h"
#include "common/core/settings_table.h"
#include "plugins/input/archive/resource.h"

namespace {

struct archive_settings {
    bool read_tags = false;
};

using row = setting_row<archive_settings>;

constexpr row rows[] = {
    row::at<&archive_settings::read_tags>(L"read_tag", false).on_check_box(IDD_ARCHIVE_PAGE, IDC_READ_TAG),
};

} // namespace

// Loads the stored value on every call, so a change on the page takes effect at the next listing.
bool reads_tags_of_members() {
    archive_settings stored;
    load_settings(own_config_section(), rows, stored);
    return stored.read_tags;
}

archive_page::archive_page() : options_page(IDD_ARCHIVE_PAGE, L"Archive", L"Input") {}

void archive_page::on_create() {
    archive_settings stored;
    load_settings(own_config_section(), rows, stored);
    show_settings(rows, stored);
}

void archive_page::on_apply() {
    archive_settings shown;
    read_settings(rows, shown);
    save_settings(own_config_section(), rows, shown);
}

void archive_page::on_reset() {
    show_defaults(rows);
    // Saves the defaults at once, by reading them back from the controls.
    on_apply();
}
