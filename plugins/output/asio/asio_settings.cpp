#include "plugins/output/asio/asio_settings.h"

void asio_values::read(const config_section& section) {
    driver = section.read_int(L"driver", driver);
    buffer_ms = section.read_int(L"buffer", buffer_ms);
    if (!section.read(L"priority").empty())
        priority_index = read_index(section, L"priority", std::size(asio_priorities), 0);
    resample = section.read_int(L"resample", resample) != 0;
    rate_index = read_index(section, L"resample_samplerate", std::size(asio_rates), rate_index);
    resampling.read(section);
}

void asio_values::write(const config_section& section) const {
    section.write_int(L"driver", driver);
    section.write_int(L"priority", priority_index);
    section.write_int(L"buffer", buffer_ms);
    section.write_bool(L"resample", resample);
    resampling.write(section);
    section.write_int(L"resample_samplerate", rate_index);
}
