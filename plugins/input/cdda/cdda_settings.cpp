#include "plugins/input/cdda/cdda_settings.h"

#include "common/core/config_section.h"
#include "common/core/settings_table.h"

namespace {

constexpr const wchar_t* default_cddb_host = L"gnudb.gnudb.org";
constexpr int default_cddb_port = 80;

using row = setting_row<cdda_settings>;
using S = cdda_settings;

constexpr row iso_row = row::at<&S::cddb_iso>(L"cddb_iso", true);
constexpr row flag_rows[] = {
    row::at<&S::jitter>(L"jitter", true), row::at<&S::cddb>(L"cddb", true), iso_row,
    row::at<&S::cdtext>(L"cdtext", true), row::at<&S::dts>(L"dts", true),
};

} // namespace

cdda_settings& settings() {
    static cdda_settings shared;
    return shared;
}

void read_settings() {
    load_settings(own_config_section(), flag_rows, settings());
}

void write_settings() {
    save_settings(own_config_section(), flag_rows, settings());
}

void write_cddb_iso(bool on) {
    settings().cddb_iso = on;
    save_setting(own_config_section(), iso_row, settings());
}

cddb_server_address cddb_server() {
    const config_section section = own_config_section();
    cddb_server_address address;
    address.host = section.read(L"cddb_server", default_cddb_host);
    address.port = section.read_int(L"cddb_port", default_cddb_port);
    return address;
}
