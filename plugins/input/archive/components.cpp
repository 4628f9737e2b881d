/*
 * Registers the library's components with the program through static objects, and ties the UI
 * thread helper to the program's life. Inputs and tags are registered as factories, since an
 * instance holds one opened member. The expanders, the page and the lifecycle hook are single
 * objects.
 */
#include "contracts/app_lifecycle.h"
#include "contracts/component_info.h"
#include "contracts/file_type_record.h"
#include "plugins/input/archive/archive_expander.h"
#include "plugins/input/archive/archive_input.h"
#include "plugins/input/archive/archive_page.h"
#include "plugins/input/archive/archive_tag.h"
#include "plugins/input/archive/rar_archive.h"
#include "plugins/input/archive/ui_thread.h"
#include "plugins/input/archive/zip_archive.h"

namespace {

struct archive_lifecycle : static_component<app_lifecycle> {
    void on_init() override { ui_thread::start(); }
    void on_main_window_destroy() override { ui_thread::stop(); }
    // Stops the helper again at quit, which also covers a run in which no main window was
    // destroyed.
    void on_quit() override { ui_thread::stop(); }
};

factory_component_registrar<archive_input> input_record;
factory_component_registrar<archive_tag> tag_record;
// Both expanders share one class and differ only in the extension they accept and the function
// that lists the names.
static_component_registrar<archive_expander> rar_expander_record(L"rar", list_rar_members);
static_component_registrar<archive_expander> zip_expander_record(L"zip", list_zip_members);
static_component_registrar<archive_page> page_record;
static_component_registrar<archive_lifecycle> lifecycle_record;
component_info_registrar info_record(L"Archive Unpacker", L"1.1", L"VuMo Archive Unpacker (Based libzip, UnRAR)");
file_type_registrar zip_type_record(file_type::archive, L"ZIP File", L"*.zip");
file_type_registrar rar_type_record(file_type::archive, L"RAR File", L"*.rar");

} // namespace
