// The `action_manager`: which key runs which menu item and which action, in which window. The first binding of a key
// wins. UI thread only.
#pragma once

#include "common/services/action_file.h"
#include "common/services/menu_node.h"
#include "contracts/action_manager.h"

class key_bindings : public static_component<action_manager> {
public:
    static key_bindings& instance();

    bool on_menu_key(int window_context, int virtual_key, const std::vector<list_info*>& selection) override;
    bool on_key(const GUID* scope, int virtual_key, const std::vector<list_info*>& selection) override;

    // From the menu arrangement and the action file.
    void reload_bindings();
    void clear();

    // What else has that key in the same window, described for the user.
    std::optional<std::wstring> other_owner(const std::wstring& key, const menu_item_ref& item) const;
    std::optional<std::wstring> other_owner(const std::wstring& key, const action_binding& action) const;

private:
    struct menu_binding {
        std::wstring key;
        int window_context;
        placed_item placed;
    };

    // The first that is not the one passed over; null when there is none.
    const menu_binding* find_item(int window_context, const std::wstring& key, const menu_item_ref& except = {}) const;
    const action_binding* find_action(const GUID& scope, const std::wstring& key,
                                      const action_binding& except = {}) const;

    std::vector<menu_binding> menu_bindings_;
    std::vector<action_binding> action_bindings_;
};
