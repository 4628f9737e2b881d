/*
 * Moves the DirectSound settings between a config section and the values struct through one table,
 * so that loading and saving share the same keys.
 */
#include "plugins/output/directsound/directsound_settings.h"

#include "common/core/settings_table.h"

#include <objbase.h>

namespace {

// Text that is not a GUID gives all zero, the primary device.
void read_device(std::wstring_view text, directsound_values& values) {
    if (FAILED(IIDFromString(std::wstring(text).c_str(), &values.device)))
        values.device = {};
}

std::wstring device_text(const directsound_values& values) {
    // A GUID in braces takes 38 characters, and one more ends the string.
    wchar_t text[39] = {};
    StringFromGUID2(values.device, text, std::size(text));
    return text;
}

using row = setting_row<directsound_values>;
constexpr row rows[] = {
    row::composed(L"device", L"", read_device, device_text),
    row::at<&directsound_values::buffer_ms>(L"buffer", settings_rows::as_before),
};

} // namespace

void directsound_values::read(const config_section& section) {
    load_settings(section, rows, *this);
}

void directsound_values::write(const config_section& section) const {
    save_settings(section, rows, *this);
}
