// Glow particles, flares and halos.
#include "effects/glow.h"

#include "core/cvar.h"
#include "effects/flares.h"
#include "platform/batch.h"
#include "resources/model.h"
#include "support/effects_fixture.h"
#include "world/client_state.h"
#include "world/view.h"

#include <gtest/gtest.h>

namespace {

class Glow : public testing::Test, public EffectsFixture {
protected:
    // Needs a free record, since the result of the allocation is used unchecked. The particle
    // lives for one second from now; a test that needs another size or time changes it through the
    // reference.
    static GlowParticle& Add(GlowKind kind, Vec3 origin, Vec3 velocity = {}) {
        GlowParticle& particle = *R_GlowAlloc(kind);
        particle.origin = origin;
        particle.velocity = velocity;
        particle.size = 1;
        particle.start_time = cl.time;
        particle.die_time = cl.time + 1;
        return particle;
    }

    template <class Draw>
    static bool Shows(Draw draw) {
        // Drawing is gathered in a batch and counted only when it is sent, so the flush has to
        // come before the second reading.
        const int64_t before = Batch_DrawCallCount();
        draw();
        Batch_Flush();
        return Batch_DrawCallCount() != before;
    }
};

TEST_F(Glow, SpawnStopsAtAnEmptyPoolAndOutsideTheGame) {
    key_dest = KEYDEST_CONSOLE;
    EXPECT_EQ(R_GlowBurst(IN_AIR, 5, 50, 1, GlowKind::Spark), 0);
    key_dest = KEYDEST_GAME;
    // Leaves 10 of the 8192 records, so the next burst asks for 64 and reports the 10 it got.
    EXPECT_EQ(R_GlowBurst(IN_AIR, 8182, 0.5f, 1, GlowKind::Spark), 8182);
    EXPECT_EQ(R_GlowBurst(IN_AIR, 64, 50, 1, GlowKind::Fire), 10);
    // Lets the particles of both bursts die, which puts the whole pool back for the request of
    // 9000.
    Think(2);
    EXPECT_EQ(R_GlowBurst(IN_AIR, 9000, 50, 1, GlowKind::Smoke), 8192);
}

TEST_F(Glow, KindsFallAndFadeAtTheirRates) {
    const struct {
        GlowKind kind;
        float gravities, alpha;
    } cases[] = {{GlowKind::Spark, 8, 0.5f},
                 {GlowKind::Smoke, 0, 0.5f},
                 {GlowKind::Fire, 0, 0.6f},
                 {GlowKind::Blood, 0.25f, 0.5f},
                 {GlowKind::Chunk, 8, 0.5f}};
    for (const auto& [kind, gravities, alpha] : cases) {
        SCOPED_TRACE(static_cast<int>(kind));
        const GlowParticle& particle = Add(kind, IN_AIR, {40, 0, 0});
        Think(0.5);
        // A frame without time still matters here. The two calls together move the particle by
        // 0.75 seconds' worth, 40 * 0.75 = 30, although the clock has gone on by only 0.5. The
        // fall below uses the same 0.75.
        Think(0);
        EXPECT_NEAR(particle.origin.x, IN_AIR.x + 30, 0.1);
        EXPECT_FLOAT_EQ(particle.velocity.z, -gravities * 0.75f * 9.8f);
        EXPECT_FLOAT_EQ(particle.alpha, alpha);
    }
}

TEST_F(Glow, DeadAndOversizedGoFromAnywhereInTheList) {
    // The one that stays is second of four, so records are removed from both ends of the list and
    // from its middle. 150 is the largest size allowed, and a particle dies as soon as the clock
    // reaches its die_time.
    Add(GlowKind::Fire, IN_AIR).size = 151;
    Add(GlowKind::Fire, IN_AIR).size = 150;
    Add(GlowKind::Fire, IN_AIR).size = 0;
    Add(GlowKind::Fire, IN_AIR).die_time = cl.time + 0.25;
    Think(0.25);
    ASSERT_EQ(Glows(GlowKind::Fire).size(), 1u);
    EXPECT_EQ(Glows(GlowKind::Fire)[0].size, 150);
}

TEST_F(Glow, CollidesOnlyWhenNotDumb) {
    // The wall is at x = 512, and 0.1 seconds at this speed make 10 units, so the move would end
    // at 520.
    constexpr Vec3 BY_WALL{510, 0, 256}, AT_WALL{100, 0, 0};
    const GlowParticle& dumb = Add(GlowKind::Spark, BY_WALL, AT_WALL);
    Think(0.1);
    EXPECT_GT(dumb.origin.x, 512);

    Cvar_Set("gl_particledumb", "0");
    const GlowParticle& spark = Add(GlowKind::Spark, BY_WALL, AT_WALL);
    Add(GlowKind::Smoke, BY_WALL, AT_WALL);
    Think(0.1);
    // The spark is thrown back at half its speed, 100 to -50, and stays at the wall.
    EXPECT_EQ(spark.velocity.x, -50);
    EXPECT_NEAR(spark.origin.x, 512, 0.1);
    // Smoke that has hit something is gone by the next frame.
    Think(0.01);
    EXPECT_TRUE(Glows(GlowKind::Smoke).empty());
}

TEST_F(Glow, StreakNeedsAShortWay) {
    // No length and 121 are refused, so the only streak is the one of 120, the longest allowed.
    for (float length : {0.0f, 120.0f, 121.0f})
        R_GlowShortStreak(IN_AIR, IN_AIR + Vec3{length, 0, 0}, 0.1f, 3, {});
    ASSERT_EQ(Glows(GlowKind::Streak).size(), 1u);
    EXPECT_EQ(Glows(GlowKind::Streak)[0].tail.x, IN_AIR.x + 120);
}

TEST_F(Glow, FlaresShowAndLastByTheirType) {
    const struct {
        FlareType type;
        Vec3 origin;
        bool shows, lasts;
    } cases[] = {{FlareType::Plain, {0, 0, 1}, true, false},
                 {FlareType::Plain, IN_SOLID, false, false},
                 {FlareType::ThroughWalls, IN_SOLID, true, false},
                 {FlareType::Persistent, IN_SOLID, false, true}};
    view_origin = IN_AIR;
    // The persistent flare must come last: it stays in the list and would be counted in any row
    // after it.
    for (const auto& row : cases) {
        SCOPED_TRACE(&row - cases);
        Flare_AddWhite(row.origin, 10, row.type, 100);
        EXPECT_EQ(Shows(Flare_DrawAll), row.shows);
        // The flag converts to 0 or 1, the number of flares still listed after the drawing.
        EXPECT_EQ(FlareCount(), row.lasts);
    }
    for (int extra = 0; extra < 200; extra++)
        Flare_AddWhite(IN_AIR, 10, FlareType::Plain, 100);
    // The list is bounded at 127, and flares beyond that are dropped. The persistent one from the
    // table holds one of the places.
    EXPECT_EQ(FlareCount(), 127);
}

TEST_F(Glow, HaloIsNotSeenFromInside) {
    Model model;
    model.glow_radius = 24;
    const ClientEntity entity{.model = &model, .origin = IN_AIR};
    // The radius is 24: a viewer exactly on the edge still counts as inside.
    for (const auto& [distance, shows] : {std::pair{24.0f, false}, {25.0f, true}}) {
        view_origin = IN_AIR - Vec3{distance, 0, 0};
        EXPECT_EQ(Shows([&] { R_DrawModelGlow(entity); }), shows);
    }
}

} // namespace
