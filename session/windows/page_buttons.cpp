/*
 * Opens the settings pages behind the buttons of an options page and fills its encoder list. The
 * list shows names while the settings keep the library's file name, and the last two functions
 * translate between them.
 */
#include "session/windows/page_buttons.h"

#include "common/core/core.h"
#include "common/ui/config_container.h"
#include "contracts/config_page.h"
#include "session/session_names.h"

#include <vector>

void show_encoder_page(HWND owner, const std::wstring& encoder_name, writer_use use) {
    std::wstring parent, name;
    {
        auto encoder = core::create_writer(encoder_name.c_str());
        if (!encoder)
            return;
        const component_ptr<config_page> page{encoder->get_config_page(use)};
        if (!page)
            return;
        // The names are copied out so that the encoder and its page can go at the end of this
        // block, before the dialog opens.
        parent = page->get_parent_name() ? page->get_parent_name() : L"";
        name = page->get_name();
    }
    config_container container(parent.empty() ? nullptr : parent.c_str(), name.c_str());
    container.modal(owner);
}

void show_device_page(HWND owner) {
    config_container container(nullptr, L"Record Device");
    container.modal(owner);
}

void fill_encoder_list(form& page, int list, const std::wstring& chosen_library, bool broadcast_only) {
    // Read before the list is refilled, as the fallback below needs it.
    const std::wstring before = page.selected_text(list);
    std::vector<std::wstring> names;
    int chosen = -1;
    for (auto candidate : components<writer>()) {
        if (broadcast_only && !candidate->supports_cast())
            continue;
        if (same_text(file_name_of(candidate->get_module_path()), chosen_library))
            chosen = static_cast<int>(names.size());
        names.emplace_back(candidate->get_name());
    }
    page.set_choices(list, names, chosen);
    if (chosen < 0 && !before.empty())
        page.select_text(list, before);
}

std::optional<std::wstring> chosen_encoder_library(const form& page, int list) {
    if (const auto encoder = core::create_writer(page.selected_text(list).c_str()))
        return file_name_of(encoder->get_module_path());
    return std::nullopt;
}
