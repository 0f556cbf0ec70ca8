// What the generators make in each medium, and what entities and models give off.
#include "effects/generators.h"

#include "core/cvar.h"
#include "effects/entity_effects.h"
#include "effects/flares.h"
#include "effects/particle_textures.h"
#include "resources/model.h"
#include "support/effects_fixture.h"
#include "world/scene.h"
#include "world/view.h"

#include <gmock/gmock.h>

#include <algorithm>
#include <map>

namespace {

using testing::Each;
using testing::Field;

class Generators : public testing::Test, public EffectsFixture {
protected:
    using Census = std::map<int, int>; // particles by type; the two kinds of flame count as one

    // Counts the active particles by type. Folding the fast flame into the plain one keeps the
    // expected tables free of which of the two a generator picks.
    static Census TakeCensus() {
        Census census;
        for (const Particle& particle : Particles())
            census[particle.type == PT_FLAME_FAST ? PT_FLAME : particle.type]++;
        return census;
    }

    // An entity that has just made a short step to a point.
    ClientEntity Mover(Vec3 point, Vec3 step = {1, 1, 1}) {
        // The trail generators work from the way between trail_point and the origin and from the
        // remaining trail_intensity, so both are set as if the entity had been moving already, at
        // full strength.
        return {.model = &model, .origin = point, .trail_point = point - step, .trail_intensity = 1};
    }

    // Shared by the entities that Mover makes, which hold only a pointer to it. A test changes
    // model.effect here and the next call sees it.
    Model model;
};

TEST_F(Generators, CountsAndTypesGoByTheMedium) {
    // Each row runs one generator twice, in air and in water. Where sparks give way to bubbles,
    // their number stays the same. The two spray rows sit on either side of a border: 128
    // particles are sparks, 127 are blood. Lambdas fit the function pointer only because they
    // capture nothing.
    const struct {
        void (*run)(Vec3);
        Census in_air, in_water;
    } cases[] = {
        {R_FxBlastTar, {{PT_EMBER, 64}, {PT_SPARK, 256}}, {{PT_EMBER, 64}, {PT_BUBBLE, 256}}},
        {R_FxBlastSparks, {{PT_DRIFT, 232}}, {{PT_DRIFT, 232}}},
        {R_FxBlastSmoke, {{PT_EMBER, 64}, {PT_SPARK, 16}}, {{PT_EMBER, 64}, {PT_BUBBLE, 16}}},
        {R_FxBlastSmall, {{PT_FLAME, 64}, {PT_SPARK, 256}}, {{PT_FLAME, 64}, {PT_BUBBLE, 256}}},
        {R_FxBlastSmall2, {{PT_SPARK, 14}, {PT_SMOKE, 8}}, {{PT_SPARK, 14}, {PT_SMOKE, 8}}},
        {R_FxBlastSmall3, {{PT_SMOKE, 8}, {PT_FADE_GROW, 64}}, {{PT_SMOKE, 8}, {PT_BUBBLE, 64}}},
        {[](Vec3 p) { R_FxBlastColor(p, 0, 8); }, {{PT_SPARK, 384}}, {{PT_BUBBLE, 384}}},
        {[](Vec3 p) { R_FxImpactSpray(p, {}, 0, 128); }, {{PT_SPARK, 128}}, {{PT_BUBBLE, 128}}},
        {[](Vec3 p) { R_FxImpactSpray(p, {}, 0, 127); }, {{PT_BLOOD, 127}}, {{PT_BLOOD, 127}}},
        {[](Vec3 p) { R_FxImpactSparks(p, {}); }, {{PT_SMOKE_PUFF, 1}, {PT_SPARK, 10}}, {{PT_BUBBLE, 10}}},
        {[](Vec3 p) { R_FxImpactSpike(p, {}); }, {{PT_SMOKE_PUFF, 1}, {PT_SPARK, 123}}, {{PT_BUBBLE, 123}}},
        {R_FxImpactDebris, {{PT_SPARK, 1}}, {}},
        {R_FxTrailMissilePuff, {{PT_FADE_GROW, 1}, {PT_FLAME, 1}}, {{PT_BUBBLE, 1}}},
        {R_FxTrailBlackSmokePuff, {{PT_WANDER, 1}}, {{PT_BUBBLE, 1}}},
        {R_FxBubbleSingle, {}, {{PT_BUBBLE, 1}}},
    };
    for (const auto& row : cases) {
        // The difference of the pointers is the row's index, which works because row is a
        // reference into the array and not a copy.
        SCOPED_TRACE(&row - cases);
        Clear();
        row.run(IN_AIR);
        EXPECT_EQ(TakeCensus(), row.in_air);
        // Without emptying the pool again, the particles made in air would be counted with those
        // made in water.
        Clear();
        row.run(IN_WATER);
        EXPECT_EQ(TakeCensus(), row.in_water);
    }
}

TEST_F(Generators, SomeMediaGiveNothing) {
    R_FxImpactDebris(IN_SOLID);
    // Slime isn't enough for this generator, although a bubble that is already there survives in
    // it.
    R_FxBubbleSingle(IN_SLIME);
    for (Vec3 point : {IN_LAVA, IN_SKY}) {
        // The trail generators may change the entity they are given, so each medium starts with a
        // new one.
        ClientEntity entity = Mover(point);
        R_FxTrailMissilePuff(point);
        R_FxTrailBlackSmokePuff(point);
        R_FxTrailGrenade(entity.trail_point, point, entity);
        R_FxTrailRing(point, entity);
    }
    EXPECT_EQ(TakeCensus(), Census{});
}

TEST_F(Generators, EmptyPoolEndsThemQuietly) {
    // Takes every record and marks it as PT_FADE, a type that the generators below don't make, so
    // that what they add can be told apart. The newest record is the head of the active list.
    while (R_ParticleAlloc())
        particle_active_list->type = PT_FADE;
    for (int freed = 0; freed < 5; freed++)
        R_ParticleRelease(particle_active_list);
    // Five records are free, and the tar blast turns them into embers before it runs out. The
    // spray and the flame stream then start with none at all. Of the 4096 records, 4091 keep their
    // mark.
    R_FxBlastTar(IN_AIR);
    R_FxImpactSpray(IN_AIR, {}, SPRAY_GREEN, 30);
    R_FxLineFlameStream(IN_AIR, IN_WATER, {});
    EXPECT_EQ(TakeCensus(), (Census{{PT_FADE, 4091}, {PT_EMBER, 5}}));
    EXPECT_EQ(TakeOutput(), "");
}

TEST_F(Generators, SprayAddsToSomeColoursWhileExtended) {
    // Returns the census, but leaves the particles in the pool so that the checks after a call can
    // look at single fields.
    const auto spray = [&](int color) {
        Clear();
        R_FxImpactSpray(IN_AIR, {0, 0, 2}, color, 3);
        return TakeCensus();
    };
    EXPECT_EQ(spray(SPRAY_FIRE), (Census{{PT_BLOOD, 3}, {PT_FLAME, 6}}));
    // The 14 sparks and 8 puffs of smoke are the same numbers that R_FxBlastSmall2 gives in the
    // table of media.
    EXPECT_EQ(spray(SPRAY_GREEN), (Census{{PT_BLOOD, 3}, {PT_SPARK, 14}, {PT_SMOKE, 8}}));
    spray(SPRAY_BLOOD);
    EXPECT_THAT(Particles(), Each(Field(&Particle::color_mode, ColorMode::ShedBlood)));
    // The direction comes out multiplied by 15: 2 becomes 30.
    EXPECT_THAT(Particles(), Each(Field(&Particle::velocity, Vec3{0, 0, 30})));

    // With the setting off, only the three drops themselves remain, and they change to the blood
    // texture.
    Cvar_Set("mod_extendedparticle", "0");
    EXPECT_EQ(spray(SPRAY_FIRE), (Census{{PT_BLOOD, 3}}));
    EXPECT_THAT(Particles(), Each(Field(&Particle::texture, particle_textures.blood)));
}

TEST_F(Generators, ColourRangeCyclesWrapsAndMayBeEmpty) {
    // Returns the red of the first five particles, oldest first, which the expected lists read as
    // the number of the colour. Five are enough to see a range of three or four start again.
    const auto first_colors = [&](int first, int count) {
        Clear();
        R_FxBlastColor(IN_AIR, first, count);
        std::vector<int> colors;
        for (const Particle& particle : Particles())
            colors.push_back(particle.color.r);
        colors.resize(5);
        return colors;
    };
    EXPECT_EQ(first_colors(8, 3), (std::vector{8, 9, 10, 8, 9}));
    // 254 + 2 passes the last of the 256 colours and goes on at 0.
    EXPECT_EQ(first_colors(254, 4), (std::vector{254, 255, 0, 1, 254}));
    // An empty range has to fall back to its first colour; taking a remainder by a count of zero
    // would be undefined.
    EXPECT_EQ(first_colors(7, 0), (std::vector{7, 7, 7, 7, 7}));
}

TEST_F(Generators, WeatherStartsBelowTheTopOfItsBox) {
    // The arguments are the two corners of the box and the number of flakes.
    R_FxFallSnow({-100, 20, 0}, {-50, 30, 200}, 200);
    // Both start outside the box on the far side, above its largest x and below its smallest, so
    // the first flake replaces them.
    float least_x = 0, most_x = -1000;
    for (const Particle& flake : Particles()) {
        least_x = std::min(least_x, flake.origin.x);
        most_x = std::max(most_x, flake.origin.x);
        EXPECT_NEAR(flake.origin.y, 25, 5);
        // Ten units below the top of the box at 200.
        EXPECT_EQ(flake.origin.z, 190);
    }
    // 200 flakes over a width of 50 lie a quarter of a unit apart on average, so the outermost
    // must come within two units of each side if the whole width is used.
    EXPECT_NEAR(least_x, -99, 1);
    EXPECT_NEAR(most_x, -51, 1);
}

TEST_F(Generators, LinesGoByTheirLengthButAreBounded) {
    // One flame to each unit of the way, the start included: 0 to 10 makes eleven, and the last
    // half unit adds none.
    R_FxLineFlameStream(IN_AIR, IN_AIR + Vec3{10.5f, 0, 0}, {});
    EXPECT_EQ(Particles().size(), 11u);

    // Two arcs of three ribbons each join three points.
    Clear();
    R_FxLineRailSpiral(IN_AIR, IN_AIR + Vec3{20, 0, 0}, {});
    EXPECT_EQ(Particles().size(), 6u);

    // At such lengths a small step no longer changes a float coordinate, and a comparison with NaN
    // is false, so a loop that walks until it arrives might never end. The number of pieces needs
    // a bound of its own.
    for (float absurd : {1e12f, 1e30f, NAN}) {
        Clear();
        CL_ZingArcLine(IN_AIR, {absurd, 0, 0});
        EXPECT_LT(Particles().size(), 200u);
    }
}

TEST_F(Generators, PuffsFillOnlyAShortDiagonalStep) {
    // The two steps {3, 3, 4} and {3, 4, 4} differ by one unit, yet give four particles and one:
    // beyond the border the gap is no longer filled. An entity that stands still gives one puff of
    // black smoke.
    const struct {
        void (*run)(ClientEntity&);
        Vec3 step;
        size_t particles;
    } cases[] = {
        {R_FxTrailMissile, {4, 4, 0}, 2}, {R_FxTrailMissile, {20, 4, 4}, 8}, {R_FxTrailFire, {3, 3, 4}, 4},
        {R_FxTrailFire, {3, 4, 4}, 1},    {R_FxTrailBlackSmoke, {}, 1},      {R_FxTrailBlackSmoke, {0, 0, 50}, 4},
    };
    for (const auto& row : cases) {
        Clear();
        // Each row needs its own entity, since the timer and the trail point left by the row
        // before would hold back or stretch the next trail.
        ClientEntity entity = Mover(IN_AIR, row.step);
        row.run(entity);
        EXPECT_EQ(Particles().size(), row.particles) << "row " << &row - cases;
    }
}

TEST_F(Generators, TimerPacesTrailsAndOnlyFlamesRepairIt) {
    ClientEntity entity = Mover(IN_AIR);
    // Six frames 4 ms apart give two drops, so the trail goes by the clock and not by the number
    // of frames.
    for (int frame = 0; frame < 6; frame++) {
        R_FxTrailBlood(IN_AIR, entity);
        Wait(0.004);
    }
    EXPECT_EQ(TakeCensus(), (Census{{PT_BLOOD, 2}}));

    Clear();
    // Puts the timer far ahead of the clock. In two frames the flame jet still gets one flame out,
    // because it brings such a timer back.
    entity.trail_time = cl.time + 5;
    for (int frame = 0; frame < 2; frame++) {
        R_FxFlameJet(entity);
        Wait(0.02);
    }
    // Set again because the jet has repaired it. The blood trail just waits for the time to come
    // and makes nothing, so the single flame is all that the census finds.
    entity.trail_time = cl.time + 5;
    for (int frame = 0; frame < 2; frame++) {
        R_FxTrailBlood(IN_AIR, entity);
        Wait(0.02);
    }
    EXPECT_EQ(TakeCensus(), (Census{{PT_FLAME, 1}}));
}

TEST_F(Generators, SmokeTrailUsesUpTheEntitysStrength) {
    // The entity starts with a trail strength of 1.
    ClientEntity entity = Mover(IN_AIR);
    for (int frame = 0; frame < 40; frame++) {
        R_FxTrailSmoke(IN_AIR, entity, SmokeTrail::Wandering);
        Wait(0.02);
    }
    // Each puff takes 0.05 of the strength, so 20 puffs use it up and the later frames give
    // nothing.
    ASSERT_EQ(Particles().size(), 20u);
    EXPECT_FLOAT_EQ(Particles()[0].alpha, 28);
    // Two puffs later the strength is 0.9, and 28 * 0.9 = 25.2.
    EXPECT_FLOAT_EQ(Particles()[2].alpha, 25.2f);
    // The grenade's trail draws on the same strength and finds none left.
    R_FxTrailGrenade(entity.trail_point, IN_AIR, entity);
    EXPECT_EQ(Particles().size(), 20u);
}

TEST_F(Generators, SecondAndThirdEffectFieldsChooseTheirs) {
    // The second field is a set of bits, so 0x20 and 0x40 together give both of their effects; the
    // third is a number that picks one. The row with 0x8 and 28 shows that the two fields work
    // side by side on one entity.
    const struct {
        int second, third;
        Census census;
    } cases[] = {
        {0, 0, {}},
        {0x1, 0, {{PT_FALL_FADE, 1}}},
        {0x2, 0, {{PT_FLAME, 1}}},
        {0x20 | 0x40, 0, {{PT_SMOKE_PUFF, 1}, {PT_SPARK, 10}, {PT_DRIFT, 64}}},
        {0, 6, {{PT_WANDER, 1}}},
        {0, 10, {{PT_STATIC, 128}}},
        {0, 14, {{PT_EMBER, 1}}},
        {0, 17, {{PT_FALL_FADE, 1}}},
        {0, 19, {{PT_PUFF, 1}}},
        {0x8, 28, {{PT_FLAME, 1}, {PT_STEAM, 1}}},
        {0, 53, {{PT_STATIC, 1}}},
    };
    for (const auto& row : cases) {
        Clear();
        ClientEntity entity = Mover(IN_AIR);
        entity.effects2 = row.second;
        entity.effects3 = row.third;
        R_ExtendedEntityEffects(entity);
        EXPECT_EQ(TakeCensus(), row.census) << "row " << &row - cases;
    }
}

TEST_F(Generators, ModelRunsItsCodeAndItsScriptOnceEach) {
    // The script is a mask with one bit for each effect code. The spark shower is asked for both
    // ways, yet its 1 puff and 10 sparks appear once; a second run would give 2 and 20. The 16
    // others come from the sun's bit.
    model.effect = {.code = MODELFX_SPARKSHOWER, .scripted = 1u << MODELFX_SPARKSHOWER | 1u << MODELFX_SUN};
    ClientEntity entity = Mover(IN_AIR);
    R_ModelAutoEffects(entity);
    EXPECT_EQ(TakeCensus(), (Census{{PT_SMOKE_PUFF, 1}, {PT_SPARK, 10}, {PT_PUFF, 16}}));
}

TEST_F(Generators, EveryModelEffectShowsItsOwnParticlesAndFlares) {
    // types gathers what appears over all frames, while flares counts those of the last frame
    // alone. An effect that needs another medium overrides the origin, as the gib does to give off
    // bubbles.
    const struct {
        ModelEffectCode code;
        std::set<int> types;
        int flares = 0; // in a frame
        Vec3 origin = IN_AIR;
    } cases[] = {
        {MODELFX_MISSILE, {}},
        {MODELFX_FIRELAMP, {PT_FLAME, PT_WANDER, PT_SMOKE_PUFF, PT_SPARK}, 2},
        {MODELFX_BOLT, {PT_FLAME}},
        {MODELFX_FIRE2, {PT_FLAME}, 2},
        {MODELFX_BLUEFIRE, {PT_FLAME}},
        {MODELFX_BLUEFIRE2, {PT_FLAME}},
        {MODELFX_DOWFIRE, {PT_FLAME}},
        {MODELFX_ENGINEFIRE2, {PT_FLAME}},
        {MODELFX_BIGFIRE, {PT_FLAME}},
        {MODELFX_FOGMAKER, {PT_FADE_GROW, PT_FALL_FADE, PT_SMOKE_PUFF, PT_SPARK}},
        {MODELFX_FOGMAKERLITE, {PT_FADE_GROW, PT_FALL_FADE}},
        {MODELFX_WATERFALL, {PT_FLAME}},
        {MODELFX_GLOWHALO, {}},
        {MODELFX_ALIENBLOOD, {PT_FLAME}},
        {MODELFX_BOLTFX, {PT_PUFF}},
        {MODELFX_LASER, {PT_PUFF, PT_STATIC}, 2},
        {MODELFX_SPIKE, {PT_STATIC}},
        {MODELFX_GIB, {PT_BUBBLE}, 0, IN_WATER},
        {MODELFX_LUX2, {}, 1},
    };
    // If each frame has that chance by itself, 2000 frames bring about ten of the rarest, and the
    // odds of seeing none are about 1 in 22000.
    constexpr int FRAMES = 2000; // the rarest comes in one frame of 200
    for (const auto& row : cases) {
        SCOPED_TRACE(row.code);
        Clear();
        model.effect.code = row.code;
        ClientEntity entity = Mover(row.origin);
        for (int frame = 0; frame < FRAMES; frame++) {
            // Flares would otherwise add up from frame to frame, and the count after the loop
            // would not be that of one frame.
            Flare_ClearAll();
            // Moves the clock on, so that effects paced by a timer become due again.
            Wait(0.02);
            R_ModelAutoEffects(entity);
        }
        EXPECT_EQ(ParticleTypes(), row.types);
        EXPECT_EQ(FlareCount(), row.flares);
    }
}

TEST_F(Generators, LampLightsACeilingAsFarAsTheSettingAsks) {
    constexpr Vec3 BELOW_CEILING{0, 0, 500};
    // Rising settings add to the lamp near a ceiling: first two flares, then five, then a dynamic
    // light as well. The last row has the highest setting but is too far from the ceiling, and
    // falls back to two flares. It follows the row with a light, so the light must not outlast
    // Clear.
    const struct {
        const char* setting;
        Vec3 origin;
        int flares;
        bool light;
    } cases[] = {{"0", BELOW_CEILING, 0, false},
                 {"1", BELOW_CEILING, 2, false},
                 {"3", BELOW_CEILING, 5, false},
                 {"4", BELOW_CEILING, 5, true},
                 {"4", IN_AIR, 2, false}};
    model.effect.code = MODELFX_LUX;
    for (const auto& row : cases) {
        SCOPED_TRACE(&row - cases);
        Clear();
        Cvar_Set("r_autofluor", row.setting);
        ClientEntity entity = Mover(row.origin);
        R_ModelAutoEffects(entity);
        EXPECT_EQ(FlareCount(), row.flares);
        EXPECT_EQ(dynamic_lights[0].IsAlive(), row.light);
    }
}

TEST_F(Generators, GrassFadesWithDistanceAndComesBack) {
    model.effect.code = MODELFX_GRASS;
    ClientEntity entity = Mover(IN_AIR);
    const auto alpha_from = [&](float distance) {
        view_origin = IN_AIR + Vec3{distance, 0, 0};
        R_ModelAutoEffects(entity);
        // Hiding shows in effects3 and not in the alpha, so -1, which is no real alpha, reports
        // it.
        return entity.effects3 == LOOK_HIDDEN ? -1 : entity.alpha;
    };
    // The order matters: the same entity is hidden first, so the next call also has to take the
    // hidden look back.
    EXPECT_EQ(alpha_from(1300), -1);
    EXPECT_EQ(alpha_from(1000), 0.5f);
    EXPECT_EQ(alpha_from(100), 1);
}

TEST_F(Generators, FootstepNeedsItsFrameAndAFloor) {
    model.effect.code = MODELFX_FOOTSOUND;
    // A step leaves its frame number in last_footstep_frame, which is how the test knows of it.
    // Every call uses a new entity, so no earlier step is remembered.
    const auto steps = [&](int frame, float height) {
        ClientEntity entity = Mover({0, 0, height});
        entity.frame = frame;
        R_ModelAutoEffects(entity);
        return entity.last_footstep_frame == frame;
    };
    EXPECT_TRUE(steps(4, 24));
    // Frame 5 isn't one on which a foot comes down; in the next line the frame is right, but the
    // floor is too far below.
    EXPECT_FALSE(steps(5, 24));
    EXPECT_FALSE(steps(4, 40));
}

} // namespace
