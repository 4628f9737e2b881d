#include "contracts/module.h"
#include "skin/default_skin.h"

namespace {

static_component_registrar<default_skin> skin_record;

} // namespace
