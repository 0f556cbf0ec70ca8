// Replaces the global operator new with one that counts.
#include "allocations.h"

#include <cstdlib>
#include <new>

namespace {

thread_local int64_t allocation_count = 0;

} // namespace

int64_t AllocationCount() {
    return allocation_count;
}

void* operator new(size_t size) {
    allocation_count++;
    if (void* block = std::malloc(size ? size : 1))
        return block;
    throw std::bad_alloc();
}

void operator delete(void* block) noexcept {
    std::free(block);
}

void operator delete(void* block, size_t) noexcept {
    std::free(block);
}
