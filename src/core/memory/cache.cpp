// The cache: reloadable data in the hunk's free space.
#include "core/memory/cache.h"

#include "core/command.h"
#include "core/console.h"
#include "core/error.h"
#include "core/memory/hunk.h"
#include "core/memory/poison.h"

#include <algorithm>
#include <cinttypes>

namespace {

// Stands in front of its data.
struct alignas(HUNK_ALIGNMENT) CacheBlock {
    int64_t size; // header included
    // The owner's handle: Place points its data at the block, and Cache_Free finds the block
    // through it.
    CacheHandle* user;
    // The value of use_count at the last use; the smallest is evicted first.
    uint64_t last_used;

    uint8_t* Begin() { return reinterpret_cast<uint8_t*>(this); }
    uint8_t* End() { return Begin() + size; }
    std::span<uint8_t> Whole() { return {Begin(), End()}; }
};

// The order lets FindRoom see the gaps in one pass, and makes the front and back the blocks that a
// growing hunk end reaches first.
std::vector<CacheBlock*> blocks; // in address order
uint64_t use_count = 0;

int64_t SizeWithHeader(int64_t size) {
    constexpr int64_t ALIGNMENT = HUNK_ALIGNMENT;
    // Rounds up to the alignment: with a 32-byte header, 100 bytes take 144.
    return (size + int64_t{sizeof(CacheBlock)} + ALIGNMENT - 1) / ALIGNMENT * ALIGNMENT;
}

CacheBlock& BlockOf(const CacheHandle& handle) {
    return *(static_cast<CacheBlock*>(handle.data) - 1);
}

// The lowest gap of the hunk's free space that is large enough.
uint8_t* FindRoom(int64_t size) {
    const std::span<uint8_t> space = Hunk_FreeSpace();
    uint8_t* candidate = space.data();
    uint8_t* const end = space.data() + space.size();
    for (CacheBlock* block : blocks) {
        // While a hunk end grows, blocks may lie outside the free space. One below it gives a
        // negative gap here, and one above it is cut off at the end.
        if (std::min(block->Begin(), end) - candidate >= size)
            return candidate;
        // The maximum keeps a block below the free space from pulling the candidate back out of
        // it.
        candidate = std::max(candidate, block->End());
    }
    return end - candidate >= size ? candidate : nullptr;
}

void Place(uint8_t* room, const CacheBlock& header) {
    Unpoison({room, static_cast<size_t>(header.size)});
    CacheBlock* block = new (room) CacheBlock(header);
    block->user->data = block + 1;
    blocks.insert(std::upper_bound(blocks.begin(), blocks.end(), block), block);
}

void Remove(CacheBlock& block) {
    std::erase(blocks, &block);
    Poison(block.Whole());
}

void Cache_Relocate(CacheBlock& block) {
    uint8_t* room = FindRoom(block.size);
    // Other blocks are not evicted to make room for a move; the block is dropped and its owner
    // finds null.
    if (!room)
        return Cache_Free(*block.user);
    // The old block is still listed, so the room can't overlap it. Place has already turned the
    // handle to the new address, and Remove leaves the handle alone.
    Place(room, block);
    std::copy(block.Begin(), block.End(), room);
    Remove(block);
}

} // namespace

void Cache_Setup() {
    Cmd_AddCommand("flush", Cache_FlushCommand);
}

void* Cache_Alloc(CacheHandle& handle, int64_t size) {
    if (handle.data)
        Sys_Fatal("Cache_Alloc: allready allocated");
    if (size <= 0)
        Sys_Fatal("Cache_Alloc: size %" PRIi64, size);
    size = SizeWithHeader(size);

    uint8_t* room = nullptr;
    // The room must be one gap, so this may evict more bytes than the size asks for. A pass frees
    // one block, so the loop ends.
    while (!(room = FindRoom(size))) {
        if (blocks.empty())
            Sys_Fatal("Cache_TryAlloc: %" PRIi64 " is greater then free hunk", size);
        const auto used_earlier = [](CacheBlock* a, CacheBlock* b) { return a->last_used < b->last_used; };
        Cache_Free(*(*std::min_element(blocks.begin(), blocks.end(), used_earlier))->user);
    }
    Place(room, {size, &handle, ++use_count});
    return handle.data;
}

bool Cache_CanHold(int64_t size) {
    return SizeWithHeader(size) <= std::ssize(Hunk_FreeSpace());
}

void* Cache_Touch(CacheHandle& handle) {
    if (handle.data)
        BlockOf(handle).last_used = ++use_count;
    return handle.data;
}

void Cache_Free(CacheHandle& handle) {
    if (!handle.data)
        Sys_Fatal("Cache_Free: not allocated");
    Remove(BlockOf(handle));
    handle.data = nullptr;
}

void Cache_FlushCommand() {
    while (!blocks.empty())
        Cache_Free(*blocks.back()->user);
}

void Cache_ReportSize() {
    Con_DevWrite("%4.1f megabyte data cache\n", Megabytes(Hunk_FreeSpace()));
}

void Cache_EvictBelow() {
    // The hunk moves its mark before this call, so the free space is already the smaller one. A
    // pass moves the front block inside it or frees it.
    while (!blocks.empty() && blocks.front()->Begin() < Hunk_FreeSpace().data())
        Cache_Relocate(*blocks.front());
}

void Cache_EvictAbove() {
    while (!blocks.empty() && blocks.back()->End() > std::to_address(Hunk_FreeSpace().end()))
        Cache_Relocate(*blocks.back());
}
