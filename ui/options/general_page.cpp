#include "ui/options/general_page.h"

#include "common/core/core.h"
#include "contracts/media_key_poller.h"
#include "contracts/tray_service.h"
#include "ui/app_settings.h"
#include "ui/options/resource.h"

namespace {

// The host program acts on these two.
constexpr const wchar_t* shell_key = app_keys::shell;
constexpr const wchar_t* auto_start_key = app_keys::auto_start;

} // namespace

general_page::general_page() : options_page(IDD_GENERAL_PAGE, L"General") {}

void general_page::on_create() {
    const auto poller = first_component<media_key_poller>();
    show_choices({.in_tray = first_component<tray_service>()->is_shown(),
                  .shell_appends = app_section().read_bool(shell_key),
                  .auto_start = app_section().read_bool(auto_start_key),
                  .media_keys = poller && poller->is_enabled()});
}

void general_page::on_apply() {
    app_section().write_bool(shell_key, checked(IDC_SHELL_APPENDS));
    app_section().write_bool(auto_start_key, checked(IDC_AUTO_START));
    if (const auto poller = first_component<media_key_poller>())
        poller->enable(checked(IDC_MEDIA_KEYS));
    first_component<tray_service>()->show(checked(IDC_IN_TRAY));
}

void general_page::on_reset() {
    show_choices({});
    on_apply();
}

void general_page::show_choices(const choices& shown) {
    set_checked(IDC_IN_TASKBAR, !shown.in_tray);
    set_checked(IDC_IN_TRAY, shown.in_tray);
    set_checked(IDC_SHELL_APPENDS, shown.shell_appends);
    set_checked(IDC_AUTO_START, shown.auto_start);
    set_checked(IDC_MEDIA_KEYS, shown.media_keys);
}
