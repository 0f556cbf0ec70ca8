// Counts the benchmark program's allocations, for code that is meant to make none.
#pragma once

#include <cstdint>

// The calls of operator new on this thread so far.
int64_t AllocationCount();
