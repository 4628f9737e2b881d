/*
 * Fills the ASIO settings page and carries its choices to and from asio_settings. A new rate or a
 * toggled resampler goes into the settings at once, while driver, buffer and priority wait for
 * on_apply.
 */
#include "plugins/output/asio/asio_config_page.h"

#include "plugins/output/asio/asio_driver_list.h"
#include "plugins/output/asio/resource.h"
#include "shared/output/device_output.h"

asio_config_page::asio_config_page() : settings_resampling_page(IDD_ASIO, asio_name, IDC_RESAMPLER, IDC_MODE) {}

void asio_config_page::on_create() {
    // The position in this list is what gets stored, and asio_device looks the driver up by the
    // same index.
    for (const asio_driver_entry& driver : asio_driver_list())
        add_choice(IDC_DRIVER, driver.name);
    set_choices(IDC_PRIORITY, {L"보통", L"보통보다 높게", L"아주 높게", L"가장 높게"});
    set_numbers(IDC_RATE, asio_rates);
    attach_slider(IDC_BUFFER, 10, 2000, milliseconds_label);

    // Comes last, because a stored index can be selected only once the choices exist.
    show_stored_values();
}

void asio_config_page::on_command(int id, int code) {
    if (id == IDC_RATE && code == CBN_SELCHANGE)
        asio_settings.set(&asio_values::rate_index, selection(IDC_RATE));
    else if (id == IDC_RESAMPLE)
        asio_settings.set(&asio_values::resample, checked(IDC_RESAMPLE));
    resampling_page::on_command(id, code);
}

void asio_config_page::on_apply() {
    // The resampling values are carried over from the present settings, since saving replaces the
    // whole set.
    asio_settings.save({.driver = selection(IDC_DRIVER),
                        .buffer_ms = slider_pos(IDC_BUFFER),
                        .priority_index = selection(IDC_PRIORITY),
                        .resample = checked(IDC_RESAMPLE),
                        .rate_index = selection(IDC_RATE),
                        .resampling = asio_settings.get().resampling});
}

void asio_config_page::show_values(const asio_values& values) {
    select(IDC_DRIVER, values.driver);
    select(IDC_PRIORITY, values.priority_index);
    set_slider_pos(IDC_BUFFER, values.buffer_ms);
    set_checked(IDC_RESAMPLE, values.resample);
    select(IDC_RATE, values.rate_index);
}
