#include "plugins/input/http/http_settings.h"

#include "common/core/config_section.h"
#include "common/core/critsec.h"

#include <algorithm>

namespace {

constexpr const wchar_t* section_name = L"vumo_stream_http.dll";

// Wider than the page's sliders, for those who edit the file. The buffer must hold the first audio that `open` awaits.
constexpr int min_kb = 16;
constexpr int max_kb = 64'000;

critsec lock;
http_settings values;

} // namespace

http_settings http_settings::load_settings() {
    config_section section(section_name);
    auto_sync guard(lock);
    values.prebuffer_kb = std::clamp(section.read_int(L"prebuffer", values.prebuffer_kb), min_kb, max_kb);
    values.buffer_kb = std::clamp(section.read_int(L"buffer", values.buffer_kb), min_kb, max_kb);
    values.wants_metadata = section.read_bool(L"meta", values.wants_metadata);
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
    section.write_int(L"prebuffer", prebuffer_kb);
    section.write_int(L"buffer", buffer_kb);
    section.write_bool(L"meta", wants_metadata);
}
