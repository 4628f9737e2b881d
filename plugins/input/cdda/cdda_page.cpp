#include "plugins/input/cdda/cdda_page.h"

#include "plugins/input/cdda/cdda_settings.h"
#include "plugins/input/cdda/resource.h"

cdda_page::cdda_page() : options_page(IDD_CDDA_PAGE, L"CDDA / CDRip", L"Input") {}

void cdda_page::on_create() {
    const cdda_settings& current = settings();
    set_checked(IDC_JITTER, current.jitter);
    set_checked(current.cddb_iso ? IDC_ISO : IDC_UTF8, true);
    set_checked(IDC_CDDB, current.cddb);
    set_checked(IDC_CDTEXT, current.cdtext);
    set_checked(IDC_DTS, current.dts);
}

void cdda_page::on_apply() {
    cdda_settings& current = settings();
    current.cddb_iso = checked(IDC_ISO);
    current.jitter = checked(IDC_JITTER);
    current.cddb = checked(IDC_CDDB);
    current.cdtext = checked(IDC_CDTEXT);
    current.dts = checked(IDC_DTS);
    write_settings();
}

void cdda_page::on_reset() {
    set_checked(IDC_UTF8, false);
    for (int id : {IDC_ISO, IDC_JITTER, IDC_CDDB, IDC_CDTEXT, IDC_DTS})
        set_checked(id, true);
    on_apply();
}
