/*
 * Shows a device list and a buffer slider, and passes what is chosen in them to the derived page's
 * save_values.
 */
#include "shared/output/device_page.h"

#include "shared/output/device_output.h"
#include "shared/output/device_page_ids.h"

device_page::device_page(const wchar_t* name) : options_page(IDD_DEVICE_PAGE, name, output_page_parent) {}

void device_page::show_values(const std::vector<std::wstring>& devices, int chosen, int buffer_ms) {
    // With 3 devices, a choice of 3 or -1 selects entry 0.
    set_choices(IDC_DEVICE, devices, chosen >= 0 && chosen < std::ssize(devices) ? chosen : 0);
    attach_slider(IDC_BUFFER, 100, 10000, milliseconds_label);
    set_slider_pos(IDC_BUFFER, buffer_ms);
}

void device_page::on_apply() {
    save_values(std::max(selection(IDC_DEVICE), 0), slider_pos(IDC_BUFFER));
}

void device_page::on_reset() {
    select(IDC_DEVICE, 0);
    set_slider_pos(IDC_BUFFER, default_buffer_ms);
    // A reset is saved at once.
    on_apply();
}
