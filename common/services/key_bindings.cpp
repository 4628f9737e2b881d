/*
 * Finds what a pressed key is bound to and runs it. Reloading fills one table of menu items and
 * one of actions; a press is turned into a key text and compared with the texts in them, so a
 * binding matches only when it is spelt exactly as key_text_of_press spells it. The same two
 * searches report who else holds a key, passing over the item or action that is asked about.
 */
#include "common/services/key_bindings.h"

#include "common/core/text.h"
#include "common/services/event_dispatcher.h"
#include "common/services/key_names.h"
#include "common/services/menu_arrangement.h"

#include <algorithm>

namespace {

// By window context.
constexpr GUID scopes_with_menus[] = {main_window_scope, playlist_window_scope, mini_player_scope};

// An alias holds the path through the submenus, so "A|B" is shown as "A->B".
std::wstring described(const placed_item& placed) {
    return replace_all(placed.alias, L"|", L"->");
}

} // namespace

key_bindings& key_bindings::instance() {
    static key_bindings bindings;
    return bindings;
}

bool key_bindings::on_menu_key(int window_context, int virtual_key, const std::vector<list_info*>& selection) {
    // A modifier pressed alone gives an empty text, for which find_item returns null.
    const menu_binding* binding = find_item(window_context, key_text_of_press(virtual_key));
    if (!binding)
        return false;
    binding->placed.item.run(selection);
    return true;
}

bool key_bindings::on_key(const GUID* scope, int virtual_key, const std::vector<list_info*>& selection) {
    const action_binding* binding = scope ? find_action(*scope, key_text_of_press(virtual_key)) : nullptr;
    if (!binding)
        return false;
    // A copy, since the action may open the page that reloads the bindings.
    const action_binding action = *binding;
    action.set->execute(action.index, selection);
    announce(event_type::action, action.set, action.index);
    return true;
}

void key_bindings::reload_bindings() {
    menu_bindings_.clear();
    // The key is read from the alias, not from the item's own caption, so a key that the user
    // changed or removed there is what counts.
    for (const menu_node& menu : menu_arrangement::instance().top_nodes)
        for (const placed_item& placed : menu.leaves())
            menu_bindings_.push_back(
                {split_caption(placed.alias).key, window_context_of(placed.item.position_code()), placed});
    action_bindings_ = read_action_file();
}

void key_bindings::clear() {
    menu_bindings_.clear();
    action_bindings_.clear();
}

std::optional<std::wstring> key_bindings::other_owner(const std::wstring& key, const menu_item_ref& item) const {
    const int context = window_context_of(item.position_code());
    if (const menu_binding* other = find_item(context, key, item))
        return described(other->placed);
    // The window context serves as the index here, so the array must keep the order of the context
    // constants.
    const action_binding* action = find_action(scopes_with_menus[context], key);
    return action ? std::optional(action->caption()) : std::nullopt;
}

std::optional<std::wstring> key_bindings::other_owner(const std::wstring& key, const action_binding& action) const {
    const GUID& scope = *action.set->get_scope_id();
    if (const action_binding* other = find_action(scope, key, action))
        return other->caption();
    // The reverse of that lookup. A scope that is not in the array gives the array's size, 3,
    // which is no menu's window context, so no item is found.
    const menu_binding* item = find_item(int(std::ranges::find(scopes_with_menus, scope) - scopes_with_menus), key);
    return item ? std::optional(described(item->placed)) : std::nullopt;
}

const key_bindings::menu_binding* key_bindings::find_item(int window_context, const std::wstring& key,
                                                          const menu_item_ref& except) const {
    // Items without a key are in the table too, with an empty text. Without the test for an empty
    // key, all of them would seem to share one.
    for (const menu_binding& binding : menu_bindings_)
        if (!key.empty() && binding.key == key && binding.window_context == window_context &&
            binding.placed.item != except)
            return &binding;
    return nullptr;
}

const action_binding* key_bindings::find_action(const GUID& scope, const std::wstring& key,
                                                const action_binding& except) const {
    // An action is known by its set and its index together, so another action of the same set
    // still counts as a different owner.
    for (const action_binding& binding : action_bindings_)
        if (!key.empty() && binding.key == key && *binding.set->get_scope_id() == scope &&
            (binding.set != except.set || binding.index != except.index))
            return &binding;
    return nullptr;
}
