/*
 * Registers three probes, each through a different registrar, so that tests can observe
 * enumeration order and whether instances are shared. A counter kept by the library itself follows
 * how many created probes are alive.
 */
#include "common/core/paths.h"
#include "contracts/module.h"
#include "tests/common/registry/probe.h"

namespace {

int created = 0;

template <class Base>
struct labelled_probe : Base {
    explicit labelled_probe(const wchar_t* label) : label(label) {}
    std::wstring describe() override { return std::wstring(file_name_of(get_module_path())) + L':' + label; }
    int count_created() override { return created; }

    const wchar_t* label;
};

using static_probe = labelled_probe<static_component<probe>>;

struct created_probe : labelled_probe<created_component<probe>> {
    created_probe() : labelled_probe(L"created") { ++created; }
    ~created_probe() override { --created; }
};

static_probe defined_elsewhere(L"pointer");

// The registry test expects the reverse of this order of definition: static, pointer, created.
factory_component_registrar<created_probe> first_defined;
pointer_component_registrar second_defined(&defined_elsewhere);
static_component_registrar<static_probe> third_defined(L"static");

} // namespace
