#pragma once

#include "common/core/core.h"

#include <string_view>

// A resource of the module of core::get_instance, valid while that module is loaded. Empty when there is none.
inline std::string_view resource_bytes(const wchar_t* type, const wchar_t* name) {
    const HINSTANCE module = core::get_instance();
    const HRSRC found = FindResourceW(module, name, type);
    const void* data = found ? LockResource(LoadResource(module, found)) : nullptr;
    if (!data)
        return {};
    return {static_cast<const char*>(data), SizeofResource(module, found)};
}
