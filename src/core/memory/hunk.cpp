// The hunk: one memory block used as a stack from both ends.
#include "core/memory/hunk.h"

#include "core/args.h"
#include "core/console.h"
#include "core/error.h"
#include "core/memory/cache.h"
#include "core/memory/poison.h"
#include "core/memory/zone.h"
#include "core/numbers.h"

#include <algorithm>
#include <array>
#include <cinttypes>

namespace {

// Manages one block as two stacks: low_bytes counts up from the bottom, high_bytes down from the
// top, and the cache uses what lies between. An allocation first moves its end, then makes the
// cache leave the space it took, and then Claim clears that space and puts a header before the
// caller's memory. Memory_Init has to come first, since it sets the block that the rest works on.
constexpr int32_t HUNK_SENTINEL = 0x1DF001ED;
constexpr int64_t DEFAULT_ZONE_SIZE = MEGABYTE;

struct HunkHeader {
    int32_t sentinel;
    int32_t size;             // header included
    std::array<char, 8> name; // for a debugger
};
// Offsets are multiples of the alignment, so a header of just that size keeps the memory behind it
// aligned too.
static_assert(sizeof(HunkHeader) == HUNK_ALIGNMENT);
constexpr int64_t HEADER_SIZE = sizeof(HunkHeader);

struct Hunk {
    std::span<uint8_t> block;
    int64_t low_bytes = 0, high_bytes = 0;

    int64_t FreeBytes() const { return std::ssize(block) - low_bytes - high_bytes; }
} hunk;

int64_t SizeWithHeader(int64_t size) {
    // Rounds up and adds a header: 20 bytes take 48, and 0 bytes take 16.
    return (size + HEADER_SIZE - 1) / HEADER_SIZE * HEADER_SIZE + HEADER_SIZE;
}

// Clears an allocation that the cache has left, and returns the caller's part of it.
std::span<uint8_t> Claim(int64_t offset, int64_t size, std::string_view name) {
    const std::span<uint8_t> whole = hunk.block.subspan(offset, SizeWithHeader(size));
    Unpoison(whole);
    std::fill(whole.begin(), whole.end(), uint8_t{0});
    auto* header = new (whole.data()) HunkHeader{HUNK_SENTINEL, static_cast<int32_t>(whole.size())};
    // A name of 8 or more characters fills the field and leaves no NUL.
    name.copy(header->name.data(), header->name.size());

    const std::span<uint8_t> memory = whole.subspan(HEADER_SIZE, size);
    // The header and the rounding bytes stay poisoned, so a sanitizer build reports a write just
    // past the caller's memory.
    Poison(whole);
    Unpoison(memory);
    return memory;
}

// Returns a copy, so that the header can be poisoned again before the caller looks at it.
HunkHeader HeaderAt(int64_t offset) {
    const std::span<uint8_t> bytes = hunk.block.subspan(offset, HEADER_SIZE);
    Unpoison(bytes);
    const HunkHeader header = *reinterpret_cast<const HunkHeader*>(bytes.data());
    Poison(bytes);
    return header;
}

int64_t ZoneSize() {
    if (!COM_HasArg("-zone"))
        return DEFAULT_ZONE_SIZE;
    const int kilobytes = Com_ParseInt(COM_ArgAfter("-zone").value_or(""));
    if (kilobytes <= 0)
        Sys_Fatal("Memory_Init: you must specify a size in KB after -zone");
    return kilobytes * KILOBYTE;
}

} // namespace

void Memory_Init(std::span<uint8_t> block) {
    // Cutting the tail to a multiple of the alignment keeps allocations from the high end aligned.
    // The assignment also sets both counts to 0.
    hunk = {block.first(block.size() - block.size() % HUNK_ALIGNMENT)};
    Cache_Setup();
    Z_Format(Hunk_AllocName(ZoneSize(), "zone"));
}

std::span<uint8_t> Hunk_AllocName(int64_t size, std::string_view name) {
    if (size < 0)
        Sys_Fatal("Hunk_AllocName: bad size: %" PRIi64, size);
    if (SizeWithHeader(size) > hunk.FreeBytes())
        Sys_Fatal("Hunk_AllocName: failed on %" PRIi64 " bytes", SizeWithHeader(size));
    const int64_t offset = hunk.low_bytes;
    // Cache_EvictBelow compares with the free space, so the count must grow first. Claim must come
    // last, since it clears bytes that a cache block may still need for its move.
    hunk.low_bytes += SizeWithHeader(size);
    Cache_EvictBelow();
    return Claim(offset, size, name);
}

std::string_view Hunk_CopyString(std::string_view text, std::string_view name) {
    char* copy = Hunk_AllocArray<char>(text.size() + 1, name).data();
    return {copy, text.copy(copy, text.size())};
}

int Hunk_LowUsed() {
    return static_cast<int>(hunk.low_bytes);
}

void Hunk_FreeToLowMark(int mark) {
    // A mark above the current count was taken in space that has since been released. A mark equal
    // to it frees nothing.
    if (mark < 0 || mark > hunk.low_bytes)
        Sys_Fatal("Hunk_FreeToLowMark: bad mark %i", mark);
    Poison(hunk.block.subspan(mark, hunk.low_bytes - mark));
    hunk.low_bytes = mark;
}

HunkScope::~HunkScope() {
    // The level may have been released beneath the mark in the meantime.
    if (!kept && mark < Hunk_LowUsed())
        Hunk_FreeToLowMark(mark);
}

std::span<uint8_t> Hunk_ScratchAlloc(int64_t size) {
    // The earlier scratch memory goes before the checks, so it is lost even when this call returns
    // nothing.
    Poison(hunk.block.last(hunk.high_bytes));
    hunk.high_bytes = 0;
    if (size < 0)
        Sys_Fatal("Hunk_HighAllocName: bad size: %" PRIi64, size);
    if (SizeWithHeader(size) > hunk.FreeBytes()) {
        Con_Write("Hunk_HighAlloc: failed on %" PRIi64 " bytes\n", SizeWithHeader(size));
        return {};
    }
    hunk.high_bytes = SizeWithHeader(size);
    Cache_EvictAbove();
    return Claim(std::ssize(hunk.block) - hunk.high_bytes, size, "temp");
}

std::span<uint8_t> Hunk_FreeSpace() {
    return hunk.block.subspan(hunk.low_bytes, hunk.FreeBytes());
}

void Hunk_Check() {
    for (int64_t offset = 0; offset < hunk.low_bytes;) {
        const HunkHeader header = HeaderAt(offset);
        if (header.sentinel != HUNK_SENTINEL)
            Sys_Fatal("Hunk_Check: trahsed sentinal");
        // A size below the header's, such as 0, could keep the walk from advancing.
        if (header.size < HEADER_SIZE || offset + header.size > std::ssize(hunk.block))
            Sys_Fatal("Hunk_Check: bad size");
        offset += header.size;
    }
}
