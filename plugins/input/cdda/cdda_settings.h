// The plug-in's settings, in the section "vumo_in_cdda.dll". The flags are read at start, changed by the options
// page and the freedb window, and read on any thread.
#pragma once

#include <atomic>
#include <string>

struct cdda_settings {
    std::atomic<bool> jitter = true;
    std::atomic<bool> cddb_iso = true;
    std::atomic<bool> cddb = true;
    std::atomic<bool> cdtext = true;
    std::atomic<bool> dts = true;
};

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
