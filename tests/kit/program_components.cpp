// A library that offers the components of the program that loads it, so that a test can define its own and watch them.
#include "contracts/module.h"

extern "C" __declspec(dllexport) component_module* vumo_get_component(host_interface* host, HINSTANCE,
                                                                      const wchar_t* path) {
    HMODULE program = GetModuleHandleW(nullptr);
    auto* entry = reinterpret_cast<void*>(GetProcAddress(program, "vumo_get_component"));
    return reinterpret_cast<get_component_function*>(entry)(host, program, path);
}
