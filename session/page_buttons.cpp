#include "session/page_buttons.h"

#include "common/core/core.h"
#include "common/ui/config_container.h"
#include "contracts/config_page.h"

void show_encoder_page(HWND owner, const std::wstring& encoder_name, writer_use use) {
    std::wstring parent, name;
    {
        auto encoder = core::create_writer(encoder_name.c_str());
        if (!encoder)
            return;
        const component_ptr<config_page> page{encoder->get_config_page(use)};
        if (!page)
            return;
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
