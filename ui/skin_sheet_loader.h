// For the windows that build their own skin from one of the skin provider's sheets.
#pragma once

#include <memory>

#include "common/core/core.h"
#include "common/ui/skin/skin.h"
#include "contracts/skin_provider.h"

// Never null; empty when the sheet cannot be had.
inline std::unique_ptr<dib> load_skin_sheet(unsigned id) {
    std::unique_ptr<dib> sheet;
    if (const auto provider = first_component<skin_provider>()) {
        const resource_scope images(provider->get_resource_instance());
        sheet = skin::load_png_resource(L"PNG", id);
    }
    return sheet ? std::move(sheet) : std::make_unique<dib>();
}
