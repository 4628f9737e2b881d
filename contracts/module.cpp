#include "contracts/module.h"

#include <string>

namespace {

component_registrar* registrar_list = nullptr;
host_interface* stored_host = nullptr;
HINSTANCE stored_instance = nullptr;

std::wstring& stored_path() {
    static std::wstring path;
    return path;
}

} // namespace

component_registrar::component_registrar(const GUID& kind) : next(registrar_list), kind(kind) {
    registrar_list = this;
}

component_registrar* component_module::get_registrar_list() {
    return registrar_list;
}

host_interface* get_host_interface() {
    return stored_host;
}

HINSTANCE get_module_instance() {
    return stored_instance;
}

const wchar_t* get_module_path() {
    return stored_path().c_str();
}

extern "C" __declspec(dllexport) component_module* vumo_get_component(host_interface* host, HINSTANCE instance,
                                                                      const wchar_t* path) {
    static component_module this_module;
    stored_host = host;
    stored_instance = instance;
    stored_path() = path;
    return &this_module;
}
