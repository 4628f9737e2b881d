#include "plugins/input/archive/archive_page.h"

#include "common/core/config_section.h"
#include "plugins/input/archive/resource.h"

namespace {

constexpr const wchar_t* read_tag_key = L"read_tag";

} // namespace

bool reads_tags_of_members() {
    return own_config_section().read_bool(read_tag_key);
}

archive_page::archive_page() : options_page(IDD_ARCHIVE_PAGE, L"Archive", L"Input") {}

void archive_page::on_create() {
    set_checked(IDC_READ_TAG, reads_tags_of_members());
}

void archive_page::on_apply() {
    own_config_section().write_bool(read_tag_key, checked(IDC_READ_TAG));
}

void archive_page::on_reset() {
    set_checked(IDC_READ_TAG, false);
    on_apply();
}
