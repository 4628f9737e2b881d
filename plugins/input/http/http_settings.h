// The settings of all HTTP streams, each declared by its field and its row. Any thread may use them.
#pragma once

#include "common/core/settings_table.h"
#include "plugins/input/http/resource.h"

struct http_settings {
    static constexpr int bytes_per_kb = 1000;

    // Reads the settings file; the result is the current one from then on.
    static http_settings load_settings();
    static http_settings current();
    void save() const;

    void read(const config_section& section);
    void write(const config_section& section) const;

    int prebuffer_kb = 128;
    int buffer_kb = 256;
    bool wants_metadata = true;
};

namespace http_fields {

// Wider than the page's sliders, for those who edit the file. The buffer must hold the first audio that `open` awaits.
inline constexpr int min_kb = 16;
inline constexpr int max_kb = 64'000;
inline constexpr int slider_min_kb = 64;
inline constexpr int slider_max_kb = 256;

using row = setting_row<http_settings>;
using S = http_settings;

// A missing value keeps the one in use.
inline constexpr row rows[] = {
    row::at<&S::prebuffer_kb>(L"prebuffer", settings_rows::as_before)
        .clamped(min_kb, max_kb)
        .on_slider(IDD_HTTP_STREAM, IDC_PREBUFFER, slider_min_kb, slider_max_kb, L"%d KB"),
    row::at<&S::buffer_kb>(L"buffer", settings_rows::as_before)
        .clamped(min_kb, max_kb)
        .on_slider(IDD_HTTP_STREAM, IDC_BUFFER, slider_min_kb, slider_max_kb, L"%d KB"),
    row::at<&S::wants_metadata>(L"meta", settings_rows::as_before).on_check_box(IDD_HTTP_STREAM, IDC_METADATA),
};

} // namespace http_fields

inline constexpr const auto& http_rows = http_fields::rows;
