// What the process holds on its heap, in the build's own allocator.
#pragma once

#include <cstdint>

// The bytes allocated and not yet freed: a test compares two readings to see what something kept.
int64_t HeapBytes();
