#include "plugins/input/cdda/cdda_settings.h"

#include "common/core/config_section.h"

namespace {

constexpr const wchar_t* default_cddb_host = L"gnudb.gnudb.org";
constexpr int default_cddb_port = 80;

struct flag_key {
    const wchar_t* key;
    std::atomic<bool> cdda_settings::*flag;
};

constexpr flag_key flag_keys[] = {
    {L"jitter", &cdda_settings::jitter}, {L"cddb", &cdda_settings::cddb}, {L"cddb_iso", &cdda_settings::cddb_iso},
    {L"cdtext", &cdda_settings::cdtext}, {L"dts", &cdda_settings::dts},
};

} // namespace

cdda_settings& settings() {
    static cdda_settings shared;
    return shared;
}

void read_settings() {
    const config_section section = own_config_section();
    for (const flag_key& entry : flag_keys)
        (settings().*entry.flag) = section.read_int(entry.key, 1) != 0;
}

void write_settings() {
    const config_section section = own_config_section();
    for (const flag_key& entry : flag_keys)
        section.write_int(entry.key, (settings().*entry.flag) ? 1 : 0);
}

void write_cddb_iso(bool on) {
    settings().cddb_iso = on;
    own_config_section().write_int(L"cddb_iso", on ? 1 : 0);
}

cddb_server_address cddb_server() {
    const config_section section = own_config_section();
    cddb_server_address address;
    address.host = section.read(L"cddb_server", default_cddb_host);
    address.port = section.read_int(L"cddb_port", default_cddb_port);
    return address;
}
