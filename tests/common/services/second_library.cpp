// Menu items from another library than the test's own.
#include "common/services/table_menu_group.h"
#include "contracts/module.h"

namespace {

constexpr menu_item items[] = {{L"Tools|Foreign"}};
static_component_registrar<table_menu_group> group(L"Second", menu_position::file_open, items);

} // namespace
