/*
 * Holds the one settings object of the plug-in and loads and saves its flags through a table of
 * rows. The server address is kept apart: it is loaded anew at each request and never saved here.
 */
#include "plugins/input/cdda/cdda_settings.h"

#include "common/core/config_section.h"

namespace {

using server_row = setting_row<cddb_server_address>;

// Only read: the file is where the user names another server.
constexpr server_row server_rows[] = {
    server_row::at<&cddb_server_address::host>(L"cddb_server", L"gnudb.gnudb.org"),
    server_row::at<&cddb_server_address::port>(L"cddb_port", 80),
};

} // namespace

cdda_settings& settings() {
    static cdda_settings shared;
    return shared;
}

void read_settings() {
    load_settings(own_config_section(), cdda_flag_rows, settings());
}

void write_settings() {
    save_settings(own_config_section(), cdda_flag_rows, settings());
}

void write_cddb_iso(bool on) {
    settings().cddb_iso = on;
    save_setting(own_config_section(), cdda_fields::iso_row, settings());
}

cddb_server_address cddb_server() {
    // The path has no row, so it keeps its default.
    cddb_server_address address;
    load_settings(own_config_section(), server_rows, address);
    return address;
}
