#include "bench/support/benchmark.h"
#include "common/core/core.h"
#include "contracts/dsp_manager.h"
#include "tests/kit/libraries.h"

// A lookup that made a system call could not cost less than the cheapest one.
BENCHMARK(component_lookup) {
    constexpr int calls = 100'000;
    kit::loaded_libraries libraries;
    auto lookups = bench::measure([] {
        for (int i = 0; i < calls; ++i)
            bench::keep(core::enum_create_component(dsp_manager::kind, 0));
    });
    auto system_calls = bench::measure([] {
        for (int i = 0; i < calls; ++i)
            SwitchToThread();
    });
    bench::report("100,000 lookups against as many bare system calls", lookups.cpu, system_calls.cpu, 0.1);
}
