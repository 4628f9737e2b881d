#include "plugins/input/http/http_settings.h"

#include "common/core/config_section.h"
#include "common/core/settings_table.h"
#include "common/core/shared_settings.h"

namespace {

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

shared_settings<http_settings> shared;

} // namespace

http_settings http_settings::load_settings() {
    return shared.reload();
}

http_settings http_settings::current() {
    return shared.get();
}

void http_settings::save() const {
    shared.save(*this);
}

void http_settings::read(const config_section& section) {
    ::load_settings(section, rows, *this);
}

void http_settings::write(const config_section& section) const {
    save_settings(section, rows, *this);
}
