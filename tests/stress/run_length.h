// The tests of this folder are short unless scripts/stress asks for the long run.
#pragma once

#include "common/core/text.h"

#include <cstdlib>

inline int number_from_environment(const wchar_t* name, int fallback) {
    const wchar_t* text = _wgetenv(name);
    return text ? parse_int(text).value_or(fallback) : fallback;
}

inline int short_or_long(int short_count, int long_count) {
    return number_from_environment(L"VUMO_STRESS_LONG", 0) ? long_count : short_count;
}

inline unsigned stress_seed() {
    return number_from_environment(L"VUMO_STRESS_SEED", 1);
}
