// The zone: a small first-fit heap with a roving start.
#include "core/memory/zone.h"

#include "core/console.h"
#include "core/error.h"

#include <algorithm>
#include <string>

namespace {

constexpr int32_t ZONE_MARKER = 0x1D4A11;
constexpr size_t ZONE_ALIGNMENT = 8;
constexpr size_t MAX_UNSPLIT_REST = 64;
constexpr size_t ENGINE_SHARE = 4; // of the zone, kept from what comes from outside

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
    size_t size;
    size_t free_bytes; // headers of free blocks included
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

size_t BlockSize(size_t size) {
    return (size + sizeof(ZoneBlock) + ZONE_ALIGNMENT - 1) / ZONE_ALIGNMENT * ZONE_ALIGNMENT;
}

ZoneBlock* FindFreeBlock(size_t size) {
    ZoneBlock* block = zone.rover;
    while (block->in_use || block->size < size)
        if ((block = block->next) == zone.rover)
            return nullptr;
    return block;
}

void* Take(ZoneBlock& block, size_t needed, size_t size) {
    if (block.size - needed > MAX_UNSPLIT_REST)
        Split(block, needed);
    block.in_use = true;
    zone.free_bytes -= block.size;
    zone.rover = block.next;

    auto* memory = reinterpret_cast<uint8_t*>(&block + 1);
    std::fill_n(memory, size, 0);
    return memory;
}

} // namespace

void Z_Format(std::span<uint8_t> memory) {
    auto* first = new (memory.data()) ZoneBlock{memory.size(), false, ZONE_MARKER, &zone.block_list, &zone.block_list};
    zone = {{0, true, 0, first, first}, first, memory.size(), memory.size()};
}

void* Z_Malloc(size_t size) {
#ifdef ZELVO_SANITIZE
    Z_CheckHeap();
#endif
    const size_t needed = BlockSize(size);
    ZoneBlock* block = FindFreeBlock(needed);
    if (!block)
        Host_Error("Z_Malloc: failed on allocation of %zu bytes", size);
    return Take(*block, needed, size);
}

void* Z_TryMalloc(size_t size, ZoneShare share) {
#ifdef ZELVO_SANITIZE
    Z_CheckHeap();
#endif
    // Sizes near the limit of size_t would wrap in the rounding.
    if (size >= zone.size)
        return nullptr;
    const size_t needed = BlockSize(size);
    const size_t kept = share == ZoneShare::Outside ? zone.size / ENGINE_SHARE : 0;
    if (zone.free_bytes < needed + kept)
        return nullptr;
    ZoneBlock* block = FindFreeBlock(needed);
    return block ? Take(*block, needed, size) : nullptr;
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
    zone.free_bytes += block->size;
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

const char* Z_TryCopyString(std::string_view text, ZoneShare share) {
    auto* copy = static_cast<char*>(Z_TryMalloc(text.size() + 1, share));
    if (copy)
        text.copy(copy, text.size());
    return copy;
}

bool Z_TryReplaceString(const char*& held, std::string_view text, ZoneShare share) {
    if (const char* copy = Z_TryCopyString(text, share)) {
        Z_Free(held);
        held = copy;
        return true;
    }
    // The old text's room may be what the new one needs. Either may be a part of the other.
    const std::string old = held, wanted(text);
    Z_Free(held);
    if ((held = Z_TryCopyString(wanted, share)))
        return true;
    held = Z_CopyString(old); // fits, since the room it had is free again
    return false;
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
