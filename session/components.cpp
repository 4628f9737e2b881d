/*
 * Makes the session's parts known to the program: its settings, menu entries, option pages,
 * actions, player taps and window clean-up. The work is done by the registrar objects at the end,
 * which are constructed during static initialisation, before any function here is called. From
 * then on the program reaches the classes only through their interfaces, and the menu entries look
 * up the session manager anew at each click.
 */
#include "common/core/core.h"
#include "contracts/app_lifecycle.h"
#include "contracts/component_info.h"
#include "contracts/menu_group.h"
#include "contracts/session_manager.h"
#include "session/capture/player_tap.h"
#include "session/session_settings.h"
#include "session/windows/cast_page.h"
#include "session/windows/cast_window.h"
#include "session/windows/record_device_page.h"
#include "session/windows/record_page.h"
#include "session/windows/record_window.h"
#include "session/windows/window_actions.h"

// The session manager, the engine, its capture listener and the level meters register beside their classes.
namespace {

// Nothing else in this group of classes touches the stored settings: they are loaded at init and
// written back at quit.
class settings_lifecycle final : public static_component<app_lifecycle> {
public:
    void on_init() override { load_session_settings(); }
    void on_quit() override { save_session_settings(); }
};

// "녹음" and "방송" in the file menu.
class session_menu final : public static_component<menu_group> {
public:
    // The member pointer lets one class serve both windows. The name and caption are kept as bare
    // pointers, so they must outlive the entry; string literals do.
    session_menu(const wchar_t* name, const wchar_t* caption, HWND (session_manager::*open)())
        : name_(name), caption_(caption), open_(open) {}
    const wchar_t* get_name() override { return name_; }
    menu_position get_menu_position() override { return menu_position::file_tools; }
    int get_count() override { return 1; }
    void get_caption(int index, const wchar_t** caption) override {
        if (index == 0)
            *caption = caption_;
    }
    void execute(int, const std::vector<list_info*>&) override {
        // The manager is looked up at the time of the click, and without one the command does
        // nothing.
        if (const auto manager = first_component<session_manager>())
            (manager.get()->*open_)();
    }

private:
    const wchar_t* name_;
    const wchar_t* caption_;
    HWND (session_manager::*open_)();
};

// The session windows do not outlive the main window.
class window_closer final : public static_component<app_lifecycle> {
public:
    void on_main_window_destroy() override {
        // WM_CLOSE is posted, not sent, so this returns at once and each window closes through its
        // own message handling.
        if (auto* window = record_window::open_one())
            PostMessageW(window->hwnd, WM_CLOSE, 0, 0);
        if (auto* window = cast_window::open_one())
            PostMessageW(window->hwnd, WM_CLOSE, 0, 0);
    }
};

// Objects in one source file are constructed from top to bottom, so the order of these lines is
// the order of registration.
static_component_registrar<settings_lifecycle> lifecycle_record;
static_component_registrar<session_menu> record_menu_record(L"Record", L"녹음", &session_manager::open_record_window);
static_component_registrar<session_menu> cast_menu_record(L"Cast", L"방송", &session_manager::open_cast_window);
static_component_registrar<window_closer> closer_record;
// The pointer registrars take the address of an object that exists elsewhere, so it has to live as
// long as the registration.
pointer_component_registrar<config_page> record_device_page_record(&record_device_options_page());
pointer_component_registrar<config_page> record_page_record(&record_options_page());
pointer_component_registrar<config_page> cast_page_record(&cast_options_page());
pointer_component_registrar<action_set> record_actions_record(&record_actions());
pointer_component_registrar<action_set> cast_actions_record(&cast_actions());
static_component_registrar<player_tap> main_tap_record(true);
static_component_registrar<player_tap> mini_tap_record(false);
component_info_registrar record_info(L"Sound Capture", L"1.3", L"VuMo Sound Capture");
component_info_registrar cast_info(L"Cast", L"1.3", L"VuMo Cast");

} // namespace
