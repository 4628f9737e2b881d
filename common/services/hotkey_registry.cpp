/*
 * Makes the stored hotkey entries work system-wide and runs the menu item of the one pressed.
 * Registering drops the old set, opens a message-only window, hooks its messages through init and
 * adds the entries in order. A press arrives in window_proc as WM_HOTKEY with an atom, which is
 * both the hotkey's id and the key of the map that holds the item.
 */
#include "common/services/hotkey_registry.h"

#include "common/core/core.h"
#include "common/core/text.h"
#include "common/services/key_names.h"
#include "contracts/view_source.h"

namespace {

// The rows that an item acts on: those selected in the list to whose menu it belongs.
std::vector<list_info*> selection_for(menu_position position) {
    using enum menu_position;
    const bool in_main_list = position == playlist || position == playlist_del;
    std::vector<list_info*> selection;
    // An item of any other menu runs with an empty selection.
    if (in_main_list || position == miniplayer || position == miniplayer_del)
        if (auto view =
                find_component<view_source>([&](view_source& each) { return each.is_main_list() == in_main_list; }))
            view->get_selected_data(selection);
    return selection;
}

} // namespace

hotkey_registry& hotkey_registry::instance() {
    static hotkey_registry registry;
    return registry;
}

void hotkey_registry::register_global_hotkeys(const hotkey_settings& settings) {
    clear();
    if (!settings.enable)
        return;
    window_.reset(CreateWindowW(L"Static", L"", 0, 0, 0, 0, 0, HWND_MESSAGE, nullptr, nullptr, nullptr));
    init(window_.get());
    for (const hotkey_entry& entry : settings.entries)
        add(entry);
}

void hotkey_registry::clear() {
    for (const auto& [id, item] : hotkey_items_) {
        // UnregisterHotKey needs the window that the key was registered for, so the window is
        // destroyed only after this loop.
        UnregisterHotKey(window_.get(), id);
        GlobalDeleteAtom(id);
    }
    hotkey_items_.clear();
    window_.reset();
}

LRESULT hotkey_registry::window_proc(UINT message, WPARAM wparam, LPARAM lparam) {
    if (message != WM_HOTKEY)
        return pass_on(message, wparam, lparam);
    on_global_hotkey(ATOM(wparam));
    return 0;
}

void hotkey_registry::add(const hotkey_entry& entry) {
    const std::optional<key_combination> keys = parse_key_text(entry.key);
    if (!keys)
        return;
    // A library must take the ids of its hotkeys from the global atoms.
    const ATOM id = GlobalAddAtomW(
        format_wide(L"07546AAF-FDC7-49e3-8E13-DA7F005CFFF1-%08lX", keys->modifiers << 16 | keys->virtual_key).c_str());
    // The atom's name is built from the key, so Ctrl+Shift+A (modifiers 2 | 4, key 0x41) gives
    // 00060041 for every entry that has it. A duplicate therefore finds its id in the map, and
    // only the extra reference to the atom is given back.
    if (id && !hotkey_items_.contains(id) && RegisterHotKey(window_.get(), id, keys->modifiers, keys->virtual_key))
        hotkey_items_[id] = entry.item;
    else if (id)
        GlobalDeleteAtom(id);
}

void hotkey_registry::on_global_hotkey(ATOM id) const {
    if (auto found = hotkey_items_.find(id); found != hotkey_items_.end())
        found->second.run(selection_for(found->second.group->get_menu_position()));
}
