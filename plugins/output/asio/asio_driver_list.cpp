/*
 * Lists the registered ASIO drivers by walking the subkeys of one registry key, keeping those
 * whose class id has an in-process server.
 */
#include "plugins/output/asio/asio_driver_list.h"

#include "common/core/handles.h"
#include "common/core/text.h"

#include <objbase.h>

#include <optional>

namespace {

constexpr size_t most_drivers = 20;

std::optional<CLSID> registered_class_of(HKEY drivers, const wchar_t* name) {
    wchar_t text[64] = {};
    DWORD size = sizeof text;
    CLSID clsid;
    // A class id in braces has 38 characters, so the text fits; a value too long for the array
    // fails and the driver is skipped.
    if (RegGetValueW(drivers, name, L"clsid", RRF_RT_REG_SZ, nullptr, text, &size) != ERROR_SUCCESS ||
        FAILED(IIDFromString(text, &clsid)))
        return std::nullopt;
    const std::wstring server = format_wide(L"clsid\\%s\\InprocServer32", text);
    // Asks for no data, just whether the key has a default value.
    if (RegGetValueW(HKEY_CLASSES_ROOT, server.c_str(), nullptr, RRF_RT_ANY, nullptr, nullptr, &size) != ERROR_SUCCESS)
        return std::nullopt;
    return clsid;
}

} // namespace

std::vector<asio_driver_entry> asio_driver_list() {
    std::vector<asio_driver_entry> entries;
    unique_key drivers;
    if (RegOpenKeyExW(HKEY_LOCAL_MACHINE, L"software\\asio", 0, KEY_READ, drivers.put()) != ERROR_SUCCESS)
        return entries;
    wchar_t name[256];
    // Skipped subkeys do not count: if the second of three is rejected, the third gets index 1.
    for (DWORD index = 0;
         entries.size() < most_drivers && RegEnumKeyW(drivers.get(), index, name, std::size(name)) == ERROR_SUCCESS;
         ++index)
        if (const std::optional<CLSID> clsid = registered_class_of(drivers.get(), name))
            entries.push_back({name, *clsid});
    return entries;
}
