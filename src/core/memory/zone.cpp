// The zone: a small first-fit heap with a roving start.
#include "core/memory/zone.h"

#include "core/console.h"
#include "core/error.h"

#include <algorithm>

namespace {

constexpr int32_t ZONE_MARKER = 0x1D4A11;
constexpr size_t ZONE_ALIGNMENT = 8;
constexpr size_t MAX_UNSPLIT_REST = 64;

// Blocks touch each other in a ring, in address order, and no two free ones are neighbours.
struct ZoneBlock {
    size_t size; // header included
    bool in_use;
    int32_t marker;
    ZoneBlock *next, *prev;

    ZoneBlock* Offset(size_t bytes) { return reinterpret_cast<ZoneBlock*>(reinterpret_cast<uint8_t*>(this) + bytes); }
};

struct ZoneHeap {
    ZoneBlock block_list; // closes the ring; in use, so that nothing merges with it
    ZoneBlock* rover;     // where the next search starts
} zone;

void Split(ZoneBlock& block, size_t size) {
    auto* rest = new (block.Offset(size)) ZoneBlock{block.size - size, false, ZONE_MARKER, block.next, &block};
    block.next = block.next->prev = rest;
    block.size = size;
}

void MergeWithNext(ZoneBlock& block) {
    if (zone.rover == block.next)
        zone.rover = &block;
    block.size += block.next->size;
    block.next = block.next->next;
    block.next->prev = &block;
}

ZoneBlock* FindFreeBlock(size_t size) {
    ZoneBlock* block = zone.rover;
    while (block->in_use || block->size < size)
        if ((block = block->next) == zone.rover)
            return nullptr;
    return block;
}

} // namespace

void Z_Format(std::span<uint8_t> memory) {
    auto* first = new (memory.data()) ZoneBlock{memory.size(), false, ZONE_MARKER, &zone.block_list, &zone.block_list};
    zone = {{0, true, 0, first, first}, first};
}

void* Z_Malloc(size_t size) {
#ifdef ZELVO_SANITIZE
    Z_CheckHeap();
#endif
    const size_t needed = (size + sizeof(ZoneBlock) + ZONE_ALIGNMENT - 1) / ZONE_ALIGNMENT * ZONE_ALIGNMENT;
    ZoneBlock* block = FindFreeBlock(needed);
    if (!block)
        Host_Error("Z_Malloc: failed on allocation of %zu bytes", size);
    if (block->size - needed > MAX_UNSPLIT_REST)
        Split(*block, needed);
    block->in_use = true;
    zone.rover = block->next;

    auto* memory = reinterpret_cast<uint8_t*>(block + 1);
    std::fill_n(memory, size, 0);
    return memory;
}

void Z_Free(const void* pointer) {
    if (!pointer)
        Sys_Fatal("Z_Free: NULL pointer");
    ZoneBlock* block = static_cast<ZoneBlock*>(const_cast<void*>(pointer)) - 1;
    if (block->marker != ZONE_MARKER)
        return Con_DevWrite("Z_Free: freed a pointer without ZONEID\n");
    if (!block->in_use)
        Sys_Fatal("Z_Free: freed a freed pointer");

    block->in_use = false;
    if (!block->next->in_use)
        MergeWithNext(*block);
    if (!block->prev->in_use)
        MergeWithNext(*block->prev);
}

const char* Z_CopyString(std::string_view text) {
    auto* copy = static_cast<char*>(Z_Malloc(text.size() + 1));
    text.copy(copy, text.size());
    return copy;
}

void Z_CheckHeap() {
    for (ZoneBlock* block = zone.block_list.next; block->next != &zone.block_list; block = block->next) {
        if (block->Offset(block->size) != block->next)
            Sys_Fatal("Z_CheckHeap: block size does not touch the next block\n");
        if (block->next->prev != block)
            Sys_Fatal("Z_CheckHeap: next block doesn't have proper back link\n");
        if (!block->in_use && !block->next->in_use)
            Sys_Fatal("Z_CheckHeap: two consecutive free blocks\n");
    }
}
