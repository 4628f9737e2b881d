#pragma once

#include <xmmintrin.h>

// While it lives, the calling thread treats denormal numbers as zero. A filter that decays into silence would
// otherwise run many times slower.
class denormal_guard {
public:
    denormal_guard() { _mm_setcsr(saved_ | flush_to_zero | denormals_are_zero); }
    ~denormal_guard() { _mm_setcsr(saved_); }
    denormal_guard(const denormal_guard&) = delete;
    denormal_guard& operator=(const denormal_guard&) = delete;

private:
    static constexpr unsigned flush_to_zero = 0x8000;
    static constexpr unsigned denormals_are_zero = 0x0040;

    unsigned saved_ = _mm_getcsr();
};
