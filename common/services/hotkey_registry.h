// The global hotkeys in force, which run menu items while any program has the focus. They are registered for a hidden
// window of their own. UI thread only.
#pragma once

#include "common/core/handles.h"
#include "common/services/hotkey_file.h"
#include "common/ui/subclass.h"

#include <map>

class hotkey_registry : private subclass {
public:
    static hotkey_registry& instance();

    // Replaces those in force. Of two entries with one key the first wins; a key that another program holds is lost.
    void register_global_hotkeys(const hotkey_settings& settings);
    void clear();

private:
    void on_subclass() override {}
    LRESULT window_proc(UINT message, WPARAM wparam, LPARAM lparam) override;
    void add(const hotkey_entry& entry);
    void on_global_hotkey(ATOM id) const;

    unique_window window_;
    std::map<ATOM, menu_item_ref> hotkey_items_;
};
