// The billboard particle engine: its pool, its textures, its update and its drawing.
#include "effects/particles.h"

#include "core/cvar.h"
#include "effects/particle_textures.h"
#include "formats/image.h"
#include "platform/batch.h"
#include "resources/texture.h"
#include "server/server.h"
#include "support/effects_fixture.h"
#include "world/client_state.h"
#include "world/view.h"

#include <gmock/gmock.h>

namespace {

// Takes the type as an int so that a test can join the bits of two types, which the enum wouldn't
// accept without a cast. The end is 100 seconds away, so a particle that vanishes earlier was
// removed by the rule under test. The pool must have a free record.
Particle& Add(int type, Vec3 origin = IN_AIR) {
    Particle& particle = *R_ParticleAlloc();
    particle.type = static_cast<ParticleType>(type);
    particle.origin = origin;
    particle.size = 10;
    particle.alpha = 200;
    particle.die = cl.time + 100;
    return particle;
}

// Compares addresses along the active list. A released record is still readable through an old
// reference, so its fields can't tell whether it lives. If the record has been handed out again,
// this says true for the new particle.
bool IsActive(const Particle& wanted) {
    const Particle* particle = particle_active_list;
    while (particle && particle != &wanted)
        particle = particle->next;
    return particle != nullptr;
}

// Keeps all that it takes, so the pool stays empty afterwards and the count is its full size.
template <class Allocate>
int CountUntilEmpty(Allocate allocate) {
    int count = 0;
    while (allocate())
        count++;
    return count;
}

struct PoolCase {
    const char* number;
    int particles, glows;
};

// Has no EffectsFixture as a base, unlike the other suites: the switch differs from case to case,
// so each test body has to build the fixture with its own parameter.
class PoolSize : public testing::TestWithParam<PoolCase> {};

TEST_P(PoolSize, FollowsTheSwitch) {
    // The one number sizes both pools, but the glow pool never goes below 1024 in these cases: 10
    // gives 10 and 1024. Zero counts as no choice and leaves the usual 4096 and 8192.
    EffectsFixture effects({"-particles", GetParam().number});
    EXPECT_EQ(CountUntilEmpty(R_ParticleAlloc), GetParam().particles);
    EXPECT_EQ(CountUntilEmpty([] { return R_GlowAlloc(GlowKind::Spark); }), GetParam().glows);
}

INSTANTIATE_TEST_SUITE_P(Particles, PoolSize,
                         testing::Values(PoolCase{"10", 10, 1024}, PoolCase{"2000", 2000, 2000},
                                         PoolCase{"0", 4096, 8192}));

class ParticleEngine : public testing::Test, public EffectsFixture {
protected:
    // The batch holds drawing back until it is flushed, so the calls show in the counter only
    // after that. Neighbours that the batch could join count as one.
    static int64_t DrawCalls(ParticlePass pass) {
        const int64_t before = Batch_DrawCallCount();
        R_ParticleRender(pass);
        Batch_Flush();
        return Batch_DrawCallCount() - before;
    }
};

TEST_F(ParticleEngine, ReleasedRecordIsTheNextHandedOutAndIsCleared) {
    Particle &oldest = Add(PT_FADE), &middle = Add(PT_FADE), &newest = Add(PT_FADE);
    middle.scale = {1, 1, 100};
    middle.haze = Haze::Beam;
    // Releasing returns the next older record, which lets a loop remove particles while it walks
    // the list.
    EXPECT_EQ(R_ParticleRelease(&middle), &oldest);
    // This one is the head of the list, so the head itself has to move on to the oldest.
    EXPECT_EQ(R_ParticleRelease(&newest), &oldest);
    EXPECT_EQ(particle_active_list, &oldest);

    // Free records form a stack: the last one released comes back first.
    EXPECT_EQ(R_ParticleAlloc(), &newest);
    EXPECT_EQ(R_ParticleAlloc(), &middle);
    // The scale and haze set before the release must be gone, or a new particle would inherit the
    // look of the old one.
    EXPECT_EQ(middle.scale, (Vec3{1, 1, 1}));
    EXPECT_EQ(middle.haze, Haze::None);
    // The oldest is the end of the list, so nothing follows it.
    EXPECT_EQ(R_ParticleRelease(&oldest), nullptr);
    EXPECT_EQ(Particles().size(), 2u);
}

TEST_F(ParticleEngine, TypesChangeAtTheirRates) {
    // Rates are per second; the loop multiplies them by its frame time. The last row joins two
    // types: its fading is the sum of both, -128 and -256, while its size follows PT_FADE_GROW
    // alone.
    const struct {
        int type;
        float alpha, size, lift; // in a second
    } cases[] = {
        {PT_STATIC, 0, 0, 0},
        {PT_FADE_GROW, -256, 16, 0},
        {PT_SPARK, -128, -2, -400},
        {PT_SINK, -128, 0, -40},
        {PT_BLOOD, -128, 0, -400},
        {PT_SMOKE_PUFF, -256, 16, 0},
        {PT_FALL_FADE, -384, 0, -40},
        {PT_DRIFT, -128, 0, -40},
        {PT_FADE, -256, 0, 0},
        {PT_EMBER, -256, 16, 0},
        {PT_FLAME, -64, -2, 16},
        {PT_FLAME_FAST, -64, -4, 40},
        {PT_SMOKE, -256, 0, 40},
        {PT_PUFF, -128, 4, 0},
        {PT_RING, -64, 128, 0},
        {PT_STEAM, -128, 128, 4},
        {PT_COLUMN, -32, 16, 0},
        {PT_SHEET, 2, 4, 0},
        {PT_SHEET_SLOW, 2, 2, 0},
        {PT_ATTRACTED, -16, 0, 0},
        {PT_SPARK | PT_FADE_GROW, -384, 16, -400}, // the rules of both bits, but not the spark's own shrinking
    };
    // An eighth has an exact binary form, so the products don't round. It is also short enough
    // that the fastest fading leaves 200 - 48 = 152, and no particle dies before it is measured.
    constexpr float SECONDS = 0.125f;
    for (const auto& [type, alpha, size, lift] : cases) {
        SCOPED_TRACE(type);
        const Particle& particle = Add(type);
        Think(SECONDS);
        EXPECT_FLOAT_EQ(particle.alpha, 200 + alpha * SECONDS);
        EXPECT_FLOAT_EQ(particle.size, 10 + size * SECONDS);
        EXPECT_FLOAT_EQ(particle.velocity.z, lift * SECONDS);
    }
}

TEST_F(ParticleEngine, KillRulesGoByTypeAndMedium) {
    // The last row joins two types in one value: the rule that ends a bubble in air has to find
    // its bit among others. Blood is the counterpart of sparks and embers, as it lives on in
    // water.
    const struct {
        int type;
        Vec3 origin;
        bool lives;
    } cases[] = {
        {PT_FADE, IN_AIR, true},     {PT_FADE, IN_WATER, true},
        {PT_FADE, IN_SKY, false},    {PT_FADE, IN_SOLID, false},
        {PT_STATIC, IN_SOLID, true}, {PT_BUBBLE, IN_SLIME, true},
        {PT_BUBBLE, IN_AIR, false},  {PT_SPARK, IN_AIR, true},
        {PT_SPARK, IN_WATER, false}, {PT_EMBER, IN_LAVA, false},
        {PT_SMOKE, IN_SLIME, false}, {PT_SMOKE_PUFF, IN_WATER, false},
        {PT_BLOOD, IN_WATER, true},  {PT_BUBBLE | PT_SINK, IN_AIR, false},
    };
    for (const auto& [type, origin, lives] : cases) {
        Clear();
        const Particle& particle = Add(type, origin);
        Think(0.01);
        EXPECT_EQ(IsActive(particle), lives) << "type " << type << " in " << R_ContentsAt(origin);
    }
}

TEST_F(ParticleEngine, StaticOneOutlastsItsAlphaAndColumnLeavesAsAPuff) {
    Particle &fixed = Add(PT_STATIC), &column = Add(PT_COLUMN);
    // Zero alpha ends other particles at once. The static one ignores it and waits for its time to
    // run out.
    fixed.alpha = column.alpha = 0;
    fixed.die = cl.time + 1;
    Think(0.1);
    EXPECT_EQ(column.type, PT_PUFF);
    EXPECT_TRUE(IsActive(column));
    // As a puff, the former column has no such exception and its alpha is still spent, so it goes
    // in this frame.
    Think(0.1);
    EXPECT_FALSE(IsActive(column));
    EXPECT_TRUE(IsActive(fixed));
    Think(1);
    EXPECT_FALSE(IsActive(fixed));
}

TEST_F(ParticleEngine, DyingFadesByFramesAndStandsStillInAPause) {
    Particle& particle = Add(PT_STATIC);
    // Its time is up at once, so the very first update starts the dying.
    particle.die = cl.time;
    particle.texture = particle_textures.smoke[0];
    Think(0.125);
    // One step takes 1 off and keeps 0.4 of the rest: (200 - 1) * 0.4 = 79.6. The long frame of
    // 0.125 seconds makes only one step, and the smoke texture moves on by one picture.
    EXPECT_FLOAT_EQ(particle.alpha, 199 * 0.4f);
    EXPECT_EQ(particle.texture, particle_textures.smoke[1]);
    // No time passes, as in a pause, so no step is made.
    Think(0);
    EXPECT_FLOAT_EQ(particle.alpha, 199 * 0.4f);
    // From 79.6 the same step goes below zero after six frames, so 32 are more than enough.
    for (int frame = 0; frame < 32; frame++)
        Think(0.01);
    EXPECT_FALSE(IsActive(particle));
}

TEST_F(ParticleEngine, BounceSlidesReboundsOrComesToRest) {
    Particle &sliding = Add(PT_FADE, {0, 0, 5}), &rebounding = Add(PT_FADE, {0, 0, 5}),
             &resting = Add(PT_FADE, {0, 0, 5});
    sliding.velocity = rebounding.velocity = {20, 0, -100};
    resting.velocity = {0, 0, -100};
    // A bounce of 1 takes away just the speed into the floor. 1.5 takes away half as much again
    // and so turns -100 into 50.
    sliding.bounce = 1;
    rebounding.bounce = 1.5f;
    resting.bounce = 1;
    Think(0.1);
    EXPECT_EQ(sliding.velocity, (Vec3{20, 0, 0}));
    EXPECT_EQ(rebounding.velocity, (Vec3{20, 0, 50}));
    // The floor is reached after about 0.05 seconds, and 20 * 0.05 = 1: the rest of the frame
    // isn't used for moving on. The height is the 1/32 unit that a trace stops short of a surface.
    EXPECT_NEAR(rebounding.origin.x, 1, 0.01);
    EXPECT_NEAR(rebounding.origin.z, 0.03125, 0.001);
    EXPECT_TRUE(IsActive(rebounding));
    EXPECT_FALSE(IsActive(resting)); // it no longer bounces, and its move ended in solid
}

TEST_F(ParticleEngine, RainEndsInDustThatWaitsForTheNextFrame) {
    // The drop starts one unit above the floor and would fall four in this frame, so it must hit.
    Add(PT_RAIN, {0, 0, 1}).velocity = {0, 0, -400};
    Think(0.01);
    const std::vector<Particle> dust = Particles();
    ASSERT_EQ(dust.size(), 8u);
    for (const Particle& puff : dust) {
        EXPECT_EQ(puff.type, PT_SMOKE);
        // PT_SMOKE loses 256 of its alpha in a second, which would be 2.56 in this frame. The
        // round values show that the new puffs weren't updated in the frame that made them.
        EXPECT_TRUE(puff.alpha == 10 || puff.alpha == 42) << puff.alpha;
    }
}

TEST_F(ParticleEngine, ColourModesShedOneParticleAFrame) {
    const std::pair<ColorMode, ParticleType> cases[] = {
        {ColorMode::ShedEmbers, PT_RING},           {ColorMode::ShedBlood, PT_DRIFT},
        {ColorMode::ShedGreenDrops, PT_FLAME},      {ColorMode::ShedBlueSparks, PT_FLAME_FAST},
        {ColorMode::ShedWhiteSparks, PT_FADE_GROW},
    };
    for (const auto& [mode, type] : cases) {
        // The shedding particle of the row before would go on shedding and spoil the count.
        Clear();
        Add(PT_STATIC).color_mode = mode;
        Think(0.01);
        ASSERT_EQ(Particles().size(), 2u);
        // The newest particle heads the list, so this is the one that was shed.
        EXPECT_EQ(particle_active_list->type, type);
    }
}

TEST_F(ParticleEngine, ColoursStopAtTheEndsOfTheirRange) {
    Particle &darkening = Add(PT_STATIC), &brightening = Add(PT_STATIC);
    // Each colour has one channel at either end. Without a stop, taking 1 from 0 would wrap to
    // 255, and adding 1 to 255 would give 0.
    darkening.color = brightening.color = {0, 100, 255};
    darkening.color_mode = ColorMode::Darken;
    brightening.color_mode = ColorMode::Brighten;
    Think(0.01);
    EXPECT_EQ(darkening.color, (Rgb{0, 99, 254}));
    EXPECT_EQ(brightening.color, (Rgb{1, 101, 255}));
}

TEST_F(ParticleEngine, OnlyNeighboursOfOneLookShareADrawCall) {
    view_origin = IN_AIR - Vec3{100, 0, 0};
    const ParticleTextures& textures = particle_textures;
    // Three neighbours with blood share a call, the flare needs its own, and the blood behind it
    // can't join the first three across the flare. The additive one makes the fourth call, since
    // its blending differs although its texture is the same.
    for (int texture : {textures.blood, textures.blood, textures.blood, textures.flare, textures.blood})
        Add(PT_STATIC).texture = texture;
    Particle& additive = Add(PT_STATIC);
    additive.texture = textures.blood;
    additive.additive = true;
    // In water, so it belongs to the other pass and adds nothing to the first count.
    Add(PT_STATIC, IN_WATER);
    Think(0.01);
    EXPECT_EQ(DrawCalls(ParticlePass::OpenAir), 4);
    EXPECT_EQ(DrawCalls(ParticlePass::Elsewhere), 1);
}

TEST_F(ParticleEngine, LimiterSkipsTheVeryNearAndTheVeryFar) {
    Add(PT_STATIC).size = 2;
    Think(0.01);
    // Both limits still count as visible: 10 and 1200 are drawn, one unit beyond either isn't.
    for (const auto& [distance, calls] : {std::pair{9.0f, 0}, {10.0f, 1}, {1200.0f, 1}, {1201.0f, 0}}) {
        view_origin = IN_AIR - Vec3{distance, 0, 0};
        EXPECT_EQ(DrawCalls(ParticlePass::OpenAir), calls) << distance;
    }
    Cvar_Set("gl_particle_limiter", "0");
    // The view is still at 1201 from the last round, so it is the setting that brings the particle
    // back.
    EXPECT_EQ(DrawCalls(ParticlePass::OpenAir), 1);
}

TEST_F(ParticleEngine, ImageFileReplacesOnlyItsOwnTexture) {
    // A copy of the texture numbers from before the image file exists, to compare with after the
    // reload.
    const ParticleTextures builtin = particle_textures;
    // Some names share one texture, so replacing an image mustn't disturb the names that merely
    // resemble it.
    EXPECT_EQ(builtin.fcycle[3], builtin.fire);
    AddFile("particle/smoke2.tga", formats::WriteTga(formats::RgbaImage(8, 8)));
    R_LoadParticleTextures();
    // Files are numbered from one and the array from zero, so smoke2 is smoke[1]. The image just
    // loaded is the last entry of the texture table.
    EXPECT_EQ(particle_textures.smoke[1], gl_texture_table.back().texture);
    EXPECT_EQ(gl_texture_table.back().width, 8);
    EXPECT_EQ(particle_textures.b_smoke, builtin.b_smoke);
    EXPECT_EQ(particle_textures.smoke[0], builtin.smoke[0]);
}

TEST_F(ParticleEngine, PointfileShowsItsPointsUpToTheFirstBadLine) {
    // The command makes the name of its file from the name of the running map.
    sv_state.name = "test";
    R_PointfileCommand();
    EXPECT_EQ(TakeOutput(), "couldn't open maps/test.pts\n");

    // The third line isn't a point and ends the reading, so the good line after it is never
    // reached. The second line tries a sign, a fraction and an exponent: 6e1 is 60.
    AddFile("maps/test.pts", "1 2 3\n-4.5 5 6e1\nleak\n7 8 9\n");
    R_PointfileCommand();
    EXPECT_THAT(TakeOutput(), testing::EndsWith("Reading maps/test.pts...\n2 points read\n"));
    ASSERT_EQ(Particles().size(), 2u);
    // The head of the list is the newest particle, so this is the second point.
    EXPECT_EQ(particle_active_list->origin, (Vec3{-4.5f, 5, 60}));
    EXPECT_EQ(particle_active_list->color.r, 14);
}

} // namespace
