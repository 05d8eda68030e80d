// The program's count of heap allocations, kept by the allocation functions
// that alloc_counter.h (included in one file of the benchmark) replaces; any
// file of the benchmark may read it.
#pragma once
#include <atomic>

namespace bench {
inline std::atomic<long long> allocations{0};
}
