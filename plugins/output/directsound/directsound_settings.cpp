#include "plugins/output/directsound/directsound_settings.h"

#include <objbase.h>

void directsound_values::read(const config_section& section) {
    if (FAILED(IIDFromString(section.read(L"device").c_str(), &device)))
        device = {};
    buffer_ms = section.read_int(L"buffer", buffer_ms);
}

void directsound_values::write(const config_section& section) const {
    wchar_t text[39] = {};
    StringFromGUID2(device, text, std::size(text));
    section.write(L"device", text);
    section.write_int(L"buffer", buffer_ms);
}
