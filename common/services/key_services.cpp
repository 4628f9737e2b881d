/*
 * Starts and ends the key services in a fixed order: the menu arrangement is loaded before the key
 * bindings, which are read from its items.
 */
#include "common/services/key_services.h"

#include "common/services/hotkey_registry.h"
#include "common/services/key_bindings.h"
#include "common/services/menu_arrangement.h"

void key_services::on_start() {
    menu_arrangement::instance().load();
    key_bindings::instance().reload_bindings();
    hotkey_registry::instance().register_global_hotkeys(read_hotkey_file());
}

void key_services::on_main_window_destroy() {
    hotkey_registry::instance().clear();
}

void key_services::on_quit() {
    // After an earlier clear the registry is empty, and this call changes nothing.
    hotkey_registry::instance().clear();
    key_bindings::instance().clear();
    menu_arrangement::instance().clear();
}
