#include "tests/kit/libraries.h"

#include "common/core/core.h"
#include "contracts/app_lifecycle.h"

#include <ole2.h>

namespace kit {
namespace {

void run_hooks(void (app_lifecycle::*hook)()) {
    for (auto component : components<app_lifecycle>())
        (*component.*hook)();
}

} // namespace

loaded_libraries::loaded_libraries(stage reached) : reached_(reached) {
    OleInitialize(nullptr);
    core::load_library();
    if (reached_ >= stage::initialised)
        run_hooks(&app_lifecycle::on_init);
    if (reached_ >= stage::started)
        run_hooks(&app_lifecycle::on_start);
}

loaded_libraries::~loaded_libraries() {
    if (reached_ >= stage::started)
        run_hooks(&app_lifecycle::on_main_window_destroy);
    if (reached_ >= stage::initialised)
        run_hooks(&app_lifecycle::on_quit);
    core::set_instance(nullptr);
    core::free_library();
    OleUninitialize();
}

} // namespace kit
