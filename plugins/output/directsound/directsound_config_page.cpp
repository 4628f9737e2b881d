/*
 * Lists the DirectSound devices when the page is created and saves the chosen one by its GUID. The
 * page deals in row numbers, so the GUIDs are kept in the order of the descriptions shown.
 */
#include "plugins/output/directsound/directsound_config_page.h"

#include "common/core/text.h"
#include "plugins/output/directsound/directsound_settings.h"

#include <mmsystem.h>

#include <dsound.h>

#include <algorithm>

namespace {

struct device_list {
    std::vector<GUID> ids;
    std::vector<std::wstring> descriptions;
};

BOOL CALLBACK add_device(GUID* id, const wchar_t* description, const wchar_t*, void* list) {
    auto& devices = *static_cast<device_list*>(list);
    // DirectSound reports its primary device with a null GUID pointer; it is kept as the zero
    // GUID.
    devices.ids.push_back(id ? *id : GUID{});
    devices.descriptions.push_back(or_empty(description));
    return TRUE;
}

} // namespace

directsound_config_page::directsound_config_page() : device_page(directsound_page_name) {}

void directsound_config_page::on_create() {
    device_list devices;
    DirectSoundEnumerateW(add_device, &devices);
    const directsound_values values = directsound_settings.get();
    const auto chosen = std::find(devices.ids.begin(), devices.ids.end(), values.device);
    // A saved device that is no longer present gives an index one past the last row.
    show_values(devices.descriptions, int(chosen - devices.ids.begin()), values.buffer_ms);
    listed_devices_ = std::move(devices.ids);
}

void directsound_config_page::save_values(int chosen, int buffer_ms) {
    // An index past the list saves the zero GUID, with which the output opens the default device.
    directsound_settings.save({chosen < std::ssize(listed_devices_) ? listed_devices_[chosen] : GUID{}, buffer_ms});
}
