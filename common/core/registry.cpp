// Loading the libraries and finding their components by kind.
#include "common/core/core.h"
#include "common/core/host_services.h"
#include "common/core/paths.h"
#include "common/core/utility.h"

#include <atomic>
#include <cstring>
#include <map>

namespace {

struct guid_order {
    bool operator()(const GUID& a, const GUID& b) const { return std::memcmp(&a, &b, sizeof a) < 0; }
};

std::map<GUID, std::vector<component_registrar*>, guid_order> registry;
std::vector<HMODULE> loaded_libraries;
std::atomic<HINSTANCE> resource_module;
std::vector<dialog*> open_dialogs;

component_registrar* registrars_of(HMODULE library, const std::wstring& path) {
    auto* entry = reinterpret_cast<void*>(GetProcAddress(library, "vumo_get_component"));
    if (!entry)
        return nullptr;
    component_module* module =
        reinterpret_cast<get_component_function*>(entry)(&host_services(), library, path.c_str());
    return module ? module->get_registrar_list() : nullptr;
}

// Returns whether the library has any.
bool register_components(HMODULE library, const std::wstring& path) {
    component_registrar* first = registrars_of(library, path);
    for (component_registrar* record = first; record; record = record->next)
        registry[record->kind].push_back(record);
    return first != nullptr;
}

} // namespace

void core::load_library() {
    if (!loaded_libraries.empty())
        return;
    // Without this, Windows stops at a message box for each file that is no library of this architecture.
    UINT error_mode = SetErrorMode(SEM_FAILCRITICALERRORS | GetErrorMode());
    std::vector<std::wstring> paths;
    utility::find_files(program_folder().c_str(), L"dll", paths, false);
    // Other libraries stay until the end, since most are what a later plug-in would load again.
    std::vector<HMODULE> others;
    for (const std::wstring& path : paths)
        if (HMODULE library = LoadLibraryW(path.c_str()))
            (register_components(library, path) ? loaded_libraries : others).push_back(library);
    for (HMODULE library : others)
        FreeLibrary(library);
    SetErrorMode(error_mode);
}

void core::free_library() {
    // Emptied first, so that a library's static destructors cannot reach one that is already gone.
    registry.clear();
    for (HMODULE library : loaded_libraries)
        FreeLibrary(library);
    loaded_libraries.clear();
}

component* core::enum_create_component(const GUID& kind, int index) {
    auto records = registry.find(kind);
    if (records == registry.end() || index < 0 || index >= std::ssize(records->second))
        return nullptr;
    return records->second[index]->get_component();
}

int core::enum_count_component(const GUID& kind) {
    auto records = registry.find(kind);
    return records == registry.end() ? 0 : int(records->second.size());
}

void core::set_instance(HINSTANCE instance) {
    resource_module = instance;
}

HINSTANCE core::get_instance() {
    return resource_module;
}

HINSTANCE core::get_common_instance() {
    return get_module_instance();
}

std::vector<dialog*>* core::get_dlglist() {
    return &open_dialogs;
}
