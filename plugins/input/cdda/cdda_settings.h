// The plug-in's settings, in the section "vumo_in_cdda.dll". The flags are read at start, changed by the options
// page and the freedb window, and read on any thread.
#pragma once

#include "common/core/settings_table.h"
#include "plugins/input/cdda/resource.h"

#include <atomic>
#include <string>

struct cdda_settings {
    std::atomic<bool> jitter = true;
    std::atomic<bool> cddb_iso = true;
    std::atomic<bool> cddb = true;
    std::atomic<bool> cdtext = true;
    std::atomic<bool> dts = true;
};

namespace cdda_fields {

using row = setting_row<cdda_settings>;
using S = cdda_settings;

// ISO-8859 is the second of the two buttons: the first stands for the flag that is off.
inline constexpr int encoding_buttons[] = {IDC_UTF8, IDC_ISO};
inline constexpr row iso_row = row::at<&S::cddb_iso>(L"cddb_iso", true).on_buttons(IDD_CDDA_PAGE, encoding_buttons);
inline constexpr row flag_rows[] = {
    row::at<&S::jitter>(L"jitter", true).on_check_box(IDD_CDDA_PAGE, IDC_JITTER),
    row::at<&S::cddb>(L"cddb", true).on_check_box(IDD_CDDA_PAGE, IDC_CDDB),
    iso_row,
    row::at<&S::cdtext>(L"cdtext", true).on_check_box(IDD_CDDA_PAGE, IDC_CDTEXT),
    row::at<&S::dts>(L"dts", true).on_check_box(IDD_CDDA_PAGE, IDC_DTS),
};

} // namespace cdda_fields

inline constexpr const auto& cdda_flag_rows = cdda_fields::flag_rows;

cdda_settings& settings();
void read_settings();
// Writes all five flags.
void write_settings();
void write_cddb_iso(bool on);

// The CDDB server that lists the sites: its host and port, and the path of its CGI program.
struct cddb_server_address {
    std::wstring host;
    int port = 80;
    std::wstring path = L"/~cddb/cddb.cgi";
};
cddb_server_address cddb_server();
