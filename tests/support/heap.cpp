// What the process holds on its heap, from glibc or from the sanitizer's allocator.
#include "support/heap.h"

#include <malloc.h>

#ifdef ZELVO_SANITIZE
extern "C" size_t __sanitizer_get_current_allocated_bytes();
#endif

int64_t HeapBytes() {
#ifdef ZELVO_SANITIZE
    return static_cast<int64_t>(__sanitizer_get_current_allocated_bytes());
#else
    const auto heap = mallinfo2();
    return static_cast<int64_t>(heap.uordblks + heap.hblkhd);
#endif
}
