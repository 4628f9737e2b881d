// For types that hold SSE registers and live on the heap: `struct alignas(sse_heap_alignment) name`.
#pragma once

#include <cstddef>

// The compiler takes it that plain `new` aligns to 16 bytes, but the heap of 32-bit Windows gives only 8, and SSE loads
// fault on such an address. Asking for more than 16 selects the `new` that does align.
constexpr std::size_t sse_heap_alignment = 2 * __STDCPP_DEFAULT_NEW_ALIGNMENT__;
