#include "contracts/module.h"
#include "ui/main_window/snapper.h"

namespace {

static_component_registrar<snapper> snapper_registrar;

} // namespace
