// The settings of all HTTP streams. Any thread may use them.
#pragma once

class config_section;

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
