/*
 * Moves the values of the advanced_rows table between the controls and the settings store.
 */
#include "playback/advanced_page.h"

#include "playback/settings_store.h"

advanced_page::advanced_page() : options_page(IDD_ADVANCED, L"playback_advance") {}

void advanced_page::on_create() {
    attach_controls(advanced_rows);
    show_settings(advanced_rows, settings_store::instance().advanced());
}

void advanced_page::on_apply() {
    advanced_settings values;
    read_settings(advanced_rows, values);
    settings_store::instance().save_advanced(values);
}

void advanced_page::on_reset() {
    // on_apply reads the controls, so the defaults must be in them before it runs.
    show_defaults(advanced_rows);
    on_apply();
}
