/*
 * Announces the plug-in's components to the program through registrar objects at namespace scope,
 * which are constructed from top to bottom during static initialisation. The lifecycle component
 * among them brackets the plug-in's work: its start hook creates the reader token and then loads
 * the settings, and its quit hook drops the drive list before closing the token.
 */
#include "contracts/app_lifecycle.h"
#include "contracts/component_info.h"
#include "contracts/file_type_record.h"
#include "plugins/input/cdda/cd_drive_menu.h"
#include "plugins/input/cdda/cdda_expander.h"
#include "plugins/input/cdda/cdda_input.h"
#include "plugins/input/cdda/cdda_page.h"
#include "plugins/input/cdda/cdda_settings.h"
#include "plugins/input/cdda/cdda_stream.h"
#include "plugins/input/cdda/cdda_tag.h"
#include "plugins/input/cdda/disc_registry.h"
#include "plugins/input/cdda/freedb_tagger.h"

namespace {

struct cdda_lifecycle : static_component<app_lifecycle> {
    void on_init() override {
        create_reader_token();
        read_settings();
    }
    void on_quit() override {
        // on_init() builds no drive list, since acquire_disc() does that on first use; if no disc
        // was ever asked for, this clears an empty list.
        delete_drive_list();
        close_reader_token();
    }
};

factory_component_registrar<cdda_input> input_record;
factory_component_registrar<cdda_tag> tag_record;
factory_component_registrar<cdda_stream> stream_record;
static_component_registrar<cdda_expander> expander_record;
// One component class is registered twice, told apart by the action passed here.
static_component_registrar<cd_drive_menu> open_menu_record(cd_drive_menu::action::open);
static_component_registrar<cd_drive_menu> add_menu_record(cd_drive_menu::action::add);
static_component_registrar<cdda_lifecycle> lifecycle_record;
component_info_registrar info_record(L"CDDA Decoder", L"2.1", L"CDDA Decoder / Ripper");
file_type_registrar type_record(file_type::audio, L"Audio CD", L"*.cda");
static_component_registrar<cdda_page> page_record;
static_component_registrar<freedb_menu> freedb_menu_record;
component_info_registrar freedb_info_record(L"FreeDB Tagger", L"1.1", L"VuMo FreeDB Tagger");

} // namespace
