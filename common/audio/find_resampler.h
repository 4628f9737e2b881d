#pragma once

#include "common/core/core.h"
#include "common/core/text.h"
#include "contracts/resampler.h"

// A new resampler of that name, whatever its case, or null. An empty name takes the first there is.
inline component_ptr<resampler> find_resampler(std::wstring_view name) {
    return find_component<resampler>(
        [&](resampler& candidate) { return name.empty() || equal_ignoring_case(candidate.get_name(), name); });
}
