// Tells the address sanitizer which parts of the engine's own heaps nobody may touch. Free in other builds.
#pragma once

#include "core/bytes.h"

#ifdef ZELVO_SANITIZE
#include <sanitizer/asan_interface.h>

inline void Poison(ByteSpan memory) {
    __asan_poison_memory_region(memory.data(), memory.size());
}
inline void Unpoison(ByteSpan memory) {
    __asan_unpoison_memory_region(memory.data(), memory.size());
}
#else
inline void Poison(ByteSpan) {}
inline void Unpoison(ByteSpan) {}
#endif
