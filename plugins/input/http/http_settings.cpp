#include "plugins/input/http/http_settings.h"

#include "common/core/config_section.h"
#include "common/core/critsec.h"
#include "common/core/settings_table.h"

namespace {

constexpr const wchar_t* section_name = L"vumo_stream_http.dll";

// Wider than the page's sliders, for those who edit the file. The buffer must hold the first audio that `open` awaits.
constexpr int min_kb = 16;
constexpr int max_kb = 64'000;

using row = setting_row<http_settings>;
using S = http_settings;

// A missing value keeps the one in use.
constexpr row rows[] = {
    row::at<&S::prebuffer_kb>(L"prebuffer", settings_rows::as_before).clamped(min_kb, max_kb),
    row::at<&S::buffer_kb>(L"buffer", settings_rows::as_before).clamped(min_kb, max_kb),
    row::at<&S::wants_metadata>(L"meta", settings_rows::as_before),
};

critsec lock;
http_settings values;

} // namespace

http_settings http_settings::load_settings() {
    config_section section(section_name);
    auto_sync guard(lock);
    ::load_settings(section, rows, values);
    return values;
}

http_settings http_settings::current() {
    auto_sync guard(lock);
    return values;
}

void http_settings::save() const {
    config_section section(section_name);
    auto_sync guard(lock);
    values = *this;
    save_settings(section, rows, values);
}
