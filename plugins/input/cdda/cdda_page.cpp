/*
 * Links the page's controls to the shared settings through one table of rows; applying also saves
 * them, and a reset takes effect at once.
 */
#include "plugins/input/cdda/cdda_page.h"

#include "plugins/input/cdda/cdda_settings.h"
#include "plugins/input/cdda/resource.h"

cdda_page::cdda_page() : options_page(IDD_CDDA_PAGE, L"CDDA / CDRip", L"Input") {}

void cdda_page::on_create() {
    show_settings(cdda_flag_rows, settings());
}

void cdda_page::on_apply() {
    read_settings(cdda_flag_rows, settings());
    write_settings();
}

void cdda_page::on_reset() {
    show_defaults(cdda_flag_rows);
    on_apply();
}
