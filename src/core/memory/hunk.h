// The hunk: the engine's one memory block, used as a stack from both ends. The low end holds what lasts for the run
// and, above that, for the level; the high end holds one temporary load. The cache lives in between.
#pragma once

#include "core/bytes.h"

#include <memory>
#include <type_traits>

constexpr size_t HUNK_ALIGNMENT = 16;

// Lays the hunk, the cache and the zone over a block aligned to HUNK_ALIGNMENT.
void Memory_Init(std::span<uint8_t> block);

// Zero-filled memory from the low end. A full hunk is fatal.
std::span<uint8_t> Hunk_AllocName(int64_t size, std::string_view name);

// `count` default-initialised records. They are never destroyed, so they can own nothing.
template <class T>
std::span<T> Hunk_AllocArray(size_t count, std::string_view name) {
    static_assert(std::is_trivially_destructible_v<T> && alignof(T) <= HUNK_ALIGNMENT);
    const auto size = static_cast<int64_t>(count * sizeof(T)); // NOLINT(bugprone-sizeof-expression): T may be a pointer
    T* first = reinterpret_cast<T*>(Hunk_AllocName(size, name).data());
    std::uninitialized_default_construct_n(first, count);
    return {first, count};
}

template <class T>
T& Hunk_Alloc(std::string_view name) {
    return Hunk_AllocArray<T>(1, name)[0];
}

// A copy with a NUL after it.
std::string_view Hunk_CopyString(std::string_view text, std::string_view name);

// A mark, and the release of everything allocated since it was taken.
int Hunk_LowUsed();
void Hunk_FreeToLowMark(int mark);

// Frees what was allocated during its life, unless told to keep it: a load that fails leaves the hunk as it was.
class HunkScope {
public:
    HunkScope() = default;
    HunkScope(const HunkScope&) = delete;
    HunkScope& operator=(const HunkScope&) = delete;
    ~HunkScope();

    void Keep() { kept = true; }

private:
    int mark = Hunk_LowUsed();
    bool kept = false;
};

// Zero-filled memory from the high end, valid until the next call. Without room it prints a line and its data is null.
std::span<uint8_t> Hunk_ScratchAlloc(int64_t size);

// The space between the two ends.
std::span<uint8_t> Hunk_FreeSpace();

// Walks the low end; damage is fatal.
void Hunk_Check();
