// The hunk, the cache and the zone.
#include "core/error.h"
#include "core/memory/cache.h"
#include "core/memory/hunk.h"
#include "core/memory/zone.h"
#include "core/random.h"
#include "support/core_fixture.h"

#include <gmock/gmock.h>

#include <map>

namespace {

struct Memory : testing::Test {
    // The size is in kilobytes, so the zone has 65536 bytes. The requests of 60000, 45000 and
    // 40000 bytes below are chosen against that total.
    CoreFixture core{{"-zone", "64"}};

    // Leaves that much free between the ends of the hunk.
    static void Leave(int64_t bytes) { Hunk_AllocName(std::ssize(Hunk_FreeSpace()) - bytes - 16, "filler"); }
};

TEST_F(Memory, HunkRoundsUpAndHandsOutZeros) {
    // A block costs its size rounded up to 16 plus 16 bytes more: 17 becomes 32 and takes 48, and
    // even an empty one takes 16.
    for (const auto& [size, taken] : {std::pair{0, 16}, {1, 32}, {16, 32}, {17, 48}}) {
        const HunkScope scope;
        const int mark = Hunk_LowUsed();
        const std::span<uint8_t> memory = Hunk_AllocName(size, "a long name");
        EXPECT_EQ(Hunk_LowUsed() - mark, taken);
        EXPECT_THAT(Bytes(memory.begin(), memory.end()), testing::Each(0));
        // Dirties the whole span. The next round gets the same bytes back once the scope ends, so
        // it sees zeros only if the allocation clears them, and the check that follows shows that
        // a full span doesn't reach into the hunk's own records.
        std::fill(memory.begin(), memory.end(), 0xFF);
        Hunk_Check();
    }
}

TEST_F(Memory, FullHunkIsFatalButFullScratchIsNot) {
    Leave(1024);
    EXPECT_EQ(ErrorText<FatalError>([] { Hunk_AllocName(1024, "x"); }), "Hunk_AllocName: failed on 1040 bytes");
    EXPECT_EQ(ErrorText<FatalError>([] { Hunk_FreeToLowMark(-1); }), "Hunk_FreeToLowMark: bad mark -1");
    // 1000 rounds up to 1008 and with its 16 bytes fills the 1024 exactly. A second block fits
    // only by taking the place of the first, hence the same address.
    const uint8_t* first = Hunk_ScratchAlloc(1000).data();
    EXPECT_EQ(Hunk_ScratchAlloc(1000).data(), first);
    EXPECT_EQ(Hunk_ScratchAlloc(1024).data(), nullptr);
    EXPECT_EQ(core.TakeOutput(), "Hunk_HighAlloc: failed on 1040 bytes\n");
}

TEST_F(Memory, CacheEvictsTheLeastRecentlyUsed) {
    // Room for three blocks of 1000 with their overhead, but not for a fourth.
    Leave(3500);
    CacheHandle a, b, c, d;
    for (CacheHandle* handle : {&a, &b, &c})
        Cache_Alloc(*handle, 1000);
    // Without this, a would be the oldest and would go; touching it leaves b as the one to evict.
    Cache_Touch(a);
    Cache_Alloc(d, 1000);
    EXPECT_TRUE(a.data && !b.data && c.data && d.data);
    // More than the whole free room, so no amount of evicting can help.
    EXPECT_NE(ErrorText<FatalError>([&] { Cache_Alloc(b, 4000); }), "");
    Cache_Alloc(a, 10);
    core.Run("flush");
    EXPECT_EQ(a.data, nullptr);
}

TEST_F(Memory, CacheMovesOutOfTheWayOfBothEnds) {
    Leave(4096);
    CacheHandle handle;
    std::fill_n(static_cast<char*>(Cache_Alloc(handle, 500)), 500, 'x');
    // Reads handle.data anew on each call, because a moved block has a new address and a saved
    // pointer would go stale.
    const auto contents = [&] { return std::string(static_cast<char*>(handle.data), 500); };
    {
        const HunkScope scope;
        Hunk_AllocName(3000, "low");
        EXPECT_EQ(contents(), std::string(500, 'x'));
    }
    // The low block went with its scope, so now the other end can grow over the place the cache
    // moved to.
    Hunk_ScratchAlloc(3000);
    EXPECT_EQ(contents(), std::string(500, 'x'));
    // The scratch block takes 3024 bytes and this one 816, which leaves 256 of the 4096. The 500
    // bytes fit nowhere, so the entry is dropped and its handle emptied.
    Hunk_AllocName(800, "low");
    EXPECT_EQ(handle.data, nullptr);
}

TEST_F(Memory, ZoneSurvivesChurnAndMergesWhatIsFreed) {
    std::map<int, std::pair<const char*, std::string>> live;
    for (int turn = 0; turn < 5000; turn++) {
        // A key seen for the first time gets a null copy, so nothing is compared or freed for it.
        auto& [copy, text] = live[Com_Random() % 100];
        if (copy) {
            ASSERT_EQ(copy, text);
            Z_Free(copy);
        }
        // The letter changes with each turn, so a string that ran over its neighbour would show as
        // foreign letters in a later comparison.
        text.assign(Com_Random() % 300, static_cast<char>('a' + turn % 26));
        copy = Z_CopyString(text);
    }
    Z_CheckHeap();
    // About 100 strings of some 150 characters are live, near 15000 bytes, so 60000 can't fit now.
    // It does fit below once they are freed, but only if the freed blocks have merged into one
    // run.
    EXPECT_EQ(ErrorText<HostError>([] { Z_Malloc(60000); }), "Z_Malloc: failed on allocation of 60000 bytes");
    for (const auto& [key, entry] : live)
        Z_Free(entry.first);
    void* large = Z_Malloc(60000);
    Z_Free(large);
    EXPECT_EQ(ErrorText<FatalError>([&] { Z_Free(large); }), "Z_Free: freed a freed pointer");
}

// Of the 64 KB zone, 16 KB are kept for the engine.
TEST_F(Memory, ZoneKeepsAQuarterFromWhatComesFromOutside) {
    // Outside text may use 48 KB, or 49152 bytes. 40000 fits, and 10000 more would pass that limit
    // although the zone itself still has the room.
    const char* outside = Z_TryCopyString(std::string(40000, 'o'), ZoneShare::Outside);
    ASSERT_NE(outside, nullptr);
    EXPECT_EQ(Z_TryCopyString(std::string(10000, 'p'), ZoneShare::Outside), nullptr);
    // Adding any overhead to this size would wrap round to a small number, so the size has to be
    // refused before such a sum is trusted.
    EXPECT_EQ(Z_TryMalloc(SIZE_MAX, ZoneShare::Engine), nullptr);
    const std::string engine_text(5000, 'e');
    const char* engine = Z_TryCopyString(engine_text, ZoneShare::Engine);
    ASSERT_NE(engine, nullptr);
    EXPECT_TRUE(engine == engine_text);

    // A text that the free room alone can't hold may take the room of the text that it replaces.
    const std::string other(38000, 'l');
    EXPECT_TRUE(Z_TryReplaceString(outside, other, ZoneShare::Outside));
    EXPECT_TRUE(outside == other);
    // With the 5000 bytes of the engine this passes 49152 even when the old text is given up. The
    // refusal must come before the old text is touched.
    EXPECT_FALSE(Z_TryReplaceString(outside, std::string(45000, 't'), ZoneShare::Outside));
    EXPECT_TRUE(outside == other) << "kept";
    // The new text lies inside the one it replaces, and the two don't fit side by side, so the
    // characters must survive the release of their own block.
    EXPECT_TRUE(Z_TryReplaceString(outside, std::string_view(outside).substr(1000), ZoneShare::Outside));
    EXPECT_TRUE(outside == other.substr(1000));
    Z_CheckHeap();
    Z_Free(outside);
    Z_Free(engine);
    // The same size was refused above; it fits now that the engine's text is gone.
    EXPECT_NE(Z_TryCopyString(std::string(45000, 't'), ZoneShare::Outside), nullptr);
}

} // namespace
