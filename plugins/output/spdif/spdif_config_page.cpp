/*
 * Fills the page's controls and carries values between them and the shared settings. A stored
 * value can be selected only in a list that has its entries, so on_create fills the lists before
 * it shows the values.
 */
#include "plugins/output/spdif/spdif_config_page.h"

#include "plugins/output/spdif/resource.h"
#include "shared/output/device_output.h"
#include "shared/output/wave_queue.h"

spdif_config_page::spdif_config_page() : settings_resampling_page(IDD_SPDIF, spdif_name, IDC_RESAMPLER, IDC_MODE) {}

void spdif_config_page::on_create() {
    set_choices(IDC_DEVICE, wave_device_names());
    set_numbers(IDC_BITRATE, spdif_bitrates_kbps);
    set_numbers(IDC_BLOCK_SIZE, spdif_block_sizes);
    attach_slider(IDC_BUFFER, 100, 5000, milliseconds_label);

    show_stored_values();
}

void spdif_config_page::on_command(int id, int code) {
    // The block size is stored as soon as it is chosen, without waiting for Apply.
    if (id == IDC_BLOCK_SIZE && code == CBN_SELCHANGE)
        spdif_settings.set(&spdif_values::block_size_index, selection(IDC_BLOCK_SIZE));
    resampling_page::on_command(id, code);
}

void spdif_config_page::on_apply() {
    // The resampling choice is carried over from the current settings, since leaving it out would
    // save its default.
    spdif_settings.save({.device = selection(IDC_DEVICE),
                         .bitrate_index = selection(IDC_BITRATE),
                         .buffer_ms = slider_pos(IDC_BUFFER),
                         .block_size_index = selection(IDC_BLOCK_SIZE),
                         .resampling = spdif_settings.get().resampling});
}

void spdif_config_page::show_values(const spdif_values& values) {
    // A stored index past the present list selects its first entry.
    select(IDC_DEVICE, values.device >= 0 && values.device < choice_count(IDC_DEVICE) ? values.device : 0);
    select(IDC_BITRATE, values.bitrate_index);
    select(IDC_BLOCK_SIZE, values.block_size_index);
    set_slider_pos(IDC_BUFFER, values.buffer_ms);
}
