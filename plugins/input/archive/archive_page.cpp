#include "plugins/input/archive/archive_page.h"

#include "common/core/config_section.h"
#include "common/core/settings_table.h"
#include "plugins/input/archive/resource.h"

namespace {

struct archive_settings {
    bool read_tags = false;
};

using row = setting_row<archive_settings>;

constexpr row rows[] = {row::at<&archive_settings::read_tags>(L"read_tag", false)};

void store_reads_tags(bool read_tags) {
    save_settings(own_config_section(), rows, archive_settings{read_tags});
}

} // namespace

bool reads_tags_of_members() {
    archive_settings stored;
    load_settings(own_config_section(), rows, stored);
    return stored.read_tags;
}

archive_page::archive_page() : options_page(IDD_ARCHIVE_PAGE, L"Archive", L"Input") {}

void archive_page::on_create() {
    set_checked(IDC_READ_TAG, reads_tags_of_members());
}

void archive_page::on_apply() {
    store_reads_tags(checked(IDC_READ_TAG));
}

void archive_page::on_reset() {
    set_checked(IDC_READ_TAG, archive_settings{}.read_tags);
    on_apply();
}
