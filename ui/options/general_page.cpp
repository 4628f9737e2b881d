#include "ui/options/general_page.h"

#include "common/core/core.h"
#include "contracts/media_key_poller.h"
#include "contracts/tray_service.h"
#include "ui/app_settings.h"
#include "ui/options/resource.h"

general_page::general_page() : options_page(IDD_GENERAL_PAGE, L"General") {}

void general_page::on_create() {
    const auto poller = first_component<media_key_poller>();
    const start_choices start = start_choices::load();
    show_choices({.in_tray = first_component<tray_service>()->is_shown(),
                  .shell_appends = start.shell_appends,
                  .auto_start = start.auto_start,
                  .media_keys = poller && poller->is_enabled()});
}

void general_page::on_apply() {
    start_choices{.shell_appends = checked(IDC_SHELL_APPENDS), .auto_start = checked(IDC_AUTO_START)}.save();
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
