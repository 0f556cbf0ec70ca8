// The cache: reloadable data in the hunk's free space, evicted least recently used first.
// Any hunk or cache allocation may move or evict a block, so cached data holds no pointers into itself, and its owner
// keeps no pointer to it across such a call.
#pragma once

#include "core/bytes.h"

// Must stay at its address while it holds data.
struct CacheHandle {
    void* data = nullptr; // null when never loaded or evicted
};

// Registers `flush`.
void Cache_Setup();

// Uninitialised memory aligned to HUNK_ALIGNMENT. A size that can never fit is fatal.
void* Cache_Alloc(CacheHandle& handle, int64_t size);

// Whether Cache_Alloc would succeed, if it evicted everything.
bool Cache_CanHold(int64_t size);

// The data, now the most recently used; null when it is gone.
void* Cache_Touch(CacheHandle& handle);

void Cache_Free(CacheHandle& handle);

// The `flush` command: frees every block.
void Cache_FlushCommand();

// A developer message with the room that the cache has.
void Cache_ReportSize();

// For the hunk, when one of its ends has grown: they move or evict the blocks that now lie outside Hunk_FreeSpace.
void Cache_EvictBelow();
void Cache_EvictAbove();
