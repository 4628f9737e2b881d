#include "common/services/hotkey_file.h"

#include "common/core/text.h"
#include "common/services/service_files.h"

namespace {} // namespace

hotkey_settings read_hotkey_file() {
    const service_file file(hotkey_file_name);
    const xml_node enable = file.root().child("enable");
    if (!enable)
        return {};
    hotkey_settings settings{parse_int(enable.text()).value_or(0) != 0};
    for (xml_node stored : file.root().children("node"))
        if (auto item = menu_item_ref::find(stored.int_attribute("type"), stored.attribute("name")))
            settings.entries.push_back({*item, stored.text()});
    return settings;
}

bool write_hotkey_file(const hotkey_settings& settings) {
    service_file file(hotkey_file_name);
    const xml_node root = file.replace_root("Hotkey");
    root.add_child("enable", settings.enable ? L"1" : L"0");
    for (const auto& [item, key] : settings.entries) {
        if (key.empty())
            continue;
        const xml_node stored = root.add_child("node", key);
        stored.set_attribute("type", item.position_code());
        stored.set_attribute("name", item.caption());
    }
    return file.save();
}
