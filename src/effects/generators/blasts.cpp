// Explosions, and what a shot leaves where it hits.
#include "effects/generators/recipe.h"
#include "resources/brush.h"
#include "world/cvars.h"

#include <algorithm>

namespace {

// Builds explosions and impacts from small recipe makers such as Ember, Debris and Drop, which
// R_Emit repeats. The makers run inside lambdas, so each particle gets its own random values.
// Groups are emitted one after another from one pool, so when it runs short the later groups of an
// effect suffer first. Most sparks go through EmitSparks, which turns them into bubbles under
// water.
constexpr Rgb RGB_SOOT{40, 20, 10}, RGB_ALIEN{90, 250, 90}, RGB_COLD_SPARK{99, 99, 99};
constexpr int EMBER_COLORS = 105;

int FlashTexture() {
    return Either(particle_textures.particle, particle_textures.flare);
}

Rgb R_SparkColor() {
    return Either(RGB_SPARK, RGB_COLD_SPARK);
}

Recipe Ember(Vec3 origin, Vec3 velocity) {
    return {Additive(SmokeTexture(), 1, 240, R_PaletteColor(EMBER_COLORS, 7)), {PT_EMBER, 5}, origin, velocity};
}

// The caller's colour mode decides what the pieces shed in flight. Vertical speed runs from -105
// to 195, so on the whole the debris is thrown upward.
Recipe Debris(Vec3 origin, ColorMode sheds) {
    return {.look = Blended(SmokeTexture(), 1, 200 + Bits(32), RGB_BLACK),
            .fate = {PT_SPARK, 16, sheds},
            .origin = origin,
            .velocity = SpreadXY(105, Between(-105, 195)),
            .bounce = SLIDES};
}

void EmitDebris(Vec3 point, ColorMode sheds) {
    R_Emit(14, [&] { return Debris(point + SpreadXYZ(6), sheds); });
}

void EmitClouds(Vec3 point, Rgb color) {
    // Heights start between 8 below the point and 23 above it, and the clouds rise more than they
    // sink.
    R_Emit(8, [&]() -> Recipe {
        return {.look = Blended(SmokeTexture(), 23 + Bits(31), 210 + Bits(32), color),
                .fate = {PT_SMOKE, 16},
                .origin = point + JitterXY(16, Bits(31) - 8),
                .velocity = JitterXY(4, Bits(15) - 4),
                .bounce = SLIDES};
    });
}

// Like R_Emit, but bubbles when the point is under water.
template <class Make>
void EmitSparks(Vec3 point, int count, Make make) {
    // Tested once at the centre, so the whole group is either sparks or bubbles, even where single
    // particles start across the water's surface.
    const bool in_liquid = R_IsInLiquid(point);
    R_Emit(count, [&](int i) { return R_BubbleIf(in_liquid, make(i)); });
}

void EmitBurst(Vec3 point) {
    // The spread grows with the index: the first spark starts at the point itself, the last with a
    // spread of 127.
    EmitSparks(point, SPRAY_BURST_COUNT, [&](int i) -> Recipe {
        return {.look = Additive(DotTexture(), 2, 200, {255, 243, 147}),
                .fate = {PT_SPARK, 5},
                .origin = point + SpreadXYZ(static_cast<float>(i)),
                .velocity = JitterXYZ(256)};
    });
}

Recipe Drop(Vec3 origin, Vec3 direction, int color) {
    // This plain drop is the complete result while mod_extendedparticle is off; the branches below
    // only adjust it.
    Recipe drop{
        Blended(particle_textures.blood, 2, 200, R_PaletteColor(color, 3)), {PT_BLOOD, 5}, origin, direction * 15};
    if (!mod_extendedparticle.IsOn())
        return drop;
    // The palette number also selects the behaviour. Any number other than blood and green,
    // SPRAY_FIRE included, becomes a glowing dot.
    if (color == SPRAY_BLOOD) {
        drop.fate.color_mode = ColorMode::ShedBlood;
        drop.bounce = SLIDES;
    } else if (color == SPRAY_GREEN) {
        drop.fate.color_mode = ColorMode::ShedGreenDrops;
    } else {
        drop.look.texture = DotTexture();
        drop.look.additive = true;
    }
    return drop;
}

// The default rise is rolled anew at each call that leaves it out, and lies between -1 and 2.
Recipe HitPuff(Look look, Vec3 origin, float rise = Bits(3) - 1) {
    return {look, {PT_SMOKE_PUFF, 5}, origin, BitsXY(3, 1, rise)};
}

Recipe HitSpark(ParticleType type, Vec3 origin, Vec3 velocity) {
    return {Additive(DotTexture(), 1, 254, R_SparkColor()), {type, 15}, origin, velocity};
}

Recipe HitSparkOrBubble(bool in_liquid, float bubble_size, Vec3 origin, Vec3 velocity) {
    // Only size, alpha, life, origin and velocity are filled in here; the other fields keep their
    // defaults on the way into R_BubbleIf.
    if (in_liquid)
        return R_BubbleIf(true, {{.size = bubble_size, .alpha = 200}, {.life = 5}, origin, velocity});
    return HitSpark(PT_SPARK, origin, velocity);
}

// Each axis gets its own factor, so the direction is bent as well as lengthened: 1, 1, 0 may
// become 10, 2, 0. An axis at zero stays zero, and only the spread that callers add gives it
// width.
Vec3 ThrownAlong(Vec3 direction) {
    return Scaled(direction, EachAxis([] { return Between(1, 10); }));
}

} // namespace

void R_FxBlastTar(Vec3 point) {
    // Slow embers stay near the centre while the 256 sparks below fly out much faster.
    R_Emit(64, [&] { return Ember(point + JitterXYZ(16), JitterXYZ(2)); });
    EmitSparks(point, 256, [&](int) -> Recipe {
        return {.look = Additive(FlashTexture(), 2, 250, RGB_SPARK),
                .fate = {PT_SPARK, 2},
                .origin = point + JitterXYZ(16),
                .velocity = JitterXYZ(256),
                .bounce = REBOUNDS};
    });
}

void R_FxBlastSparks(Vec3 point) {
    // Only the texture changes under water. The particles keep their drifting motion, which is why
    // EmitSparks isn't used.
    const int texture = R_IsInLiquid(point) ? particle_textures.bubble : DotTexture();
    R_Emit(232, [&]() -> Recipe {
        return {.look = Additive(texture, 2, 150, RGB_SPARK),
                .fate = {PT_DRIFT, 3, ColorMode::Darken},
                .origin = point + SpreadXYZ(8),
                .velocity = SpreadXYZ(255)};
    });
}

void R_FxBlastSmoke(Vec3 point) {
    R_Emit(64, [&] { return Ember(point + SpreadXYZ(16), SpreadXYZ(32)); });
    // Few sparks, but each sheds embers as it flies.
    EmitSparks(point, 16, [&](int) -> Recipe {
        return {.look = Additive(FlashTexture(), 2, 250, {255, 200, 200}),
                .fate = {PT_SPARK, 2, ColorMode::ShedEmbers},
                .origin = point + JitterXYZ(16),
                .velocity = SpreadXYZ(256),
                .bounce = REBOUNDS};
    });
}

void R_FxBlastSmall(Vec3 point) {
    R_Emit(64, [&]() -> Recipe {
        return {.look = Blended(SmokeTexture(), 2 + Bits(6), 200 + Bits(32), RGB_BLACK),
                .fate = {PT_FLAME, 3},
                .origin = point + BitsXYZ(16) - Splat(7),
                .velocity = JitterXYZ(2)};
    });
    // The velocity comes from a mask with a single bit, so each axis is either -64 or 64 and the
    // sparks leave along eight diagonals.
    EmitSparks(point, 256, [&](int) -> Recipe {
        return {.look = Additive(FlashTexture(), 1 + Bits(2), 100, {255, 243, 255}),
                .fate = {PT_SPARK, 3},
                .origin = point + JitterXYZ(16),
                .velocity = BitsXYZ(128) - Splat(64),
                .bounce = REBOUNDS};
    });
}

void R_FxBlastSmall2(Vec3 point) {
    EmitDebris(point, ColorMode::ShedWhiteSparks);
    EmitClouds(point, RGB_SOOT);
}

void R_FxBlastSmall3(Vec3 point) {
    EmitClouds(point, RGB_SOOT);
    // Blended dark grey instead of additive, so these flecks darken the scene where other sparks
    // light it.
    EmitSparks(point, 64, [&](int) -> Recipe {
        return {.look = Blended(FlashTexture(), 1, 200, {33, 33, 33}),
                .fate = {PT_FADE_GROW, 13},
                .origin = point + JitterXY(16, Bits(31) - 8),
                .velocity = JitterXY(128, Bits(255) - 16),
                .bounce = REBOUNDS};
    });
}

void R_FxBlastAlien(Vec3 point) {
    EmitDebris(point, ColorMode::ShedBlueSparks);
    EmitClouds(point, RGB_ALIEN);
}

void R_FxBlastColor(Vec3 point, int first_color, int color_count) {
    // The index cycles through the run: with first_color 100 and color_count 4, particle 5 gets
    // colour 101. The lower limit of 1 prevents a division by zero.
    EmitSparks(point, 384, [&](int i) -> Recipe {
        return {.look = Additive(DotTexture(), 1 + Bits(3), 200,
                                 R_PaletteColor(first_color + i % std::max(color_count, 1))),
                .fate = {PT_SPARK, 5},
                .origin = point + JitterXYZ(16),
                .velocity = JitterXYZ(256)};
    });
}

void R_FxImpactDebris(Vec3 point) {
    // Stricter than the liquid test: any contents other than empty, solid included, give no
    // debris.
    if (R_ContentsAt(point) == CONTENTS_EMPTY)
        R_Emit(Debris(point, ColorMode::ShedWhiteSparks));
}

void R_FxImpactSpray(Vec3 point, Vec3 direction, int color, int count) {
    // This count works as a switch: the burst ignores both direction and colour.
    if (count == SPRAY_BURST_COUNT)
        return EmitBurst(point);
    // Drops spread wider in pairs: 0 and 1 start at the point, 2 and 3 with a spread of 1, 18 and
    // 19 with 9. The result tells whether all of them were made.
    const bool complete =
        R_Emit(count, [&](int i) { return Drop(point + SpreadXYZ(static_cast<float>(i >> 1)), direction, color); });
    // If the pool ran out during the spray, further effects would find nothing left to use.
    if (!complete || !mod_extendedparticle.IsOn())
        return;
    // Blood adds nothing here, since its drops already shed more blood in flight.
    if (color == SPRAY_GREEN)
        R_FxBlastAlien(point);
    else if (color == SPRAY_FIRE)
        R_FxFlameBurst(point, 3);
}

void R_FxImpactSparks(Vec3 point, Vec3 direction) {
    const bool in_liquid = R_IsInLiquid(point);
    // Smoke appears only outside liquid; under water the bubbles below are the whole effect.
    if (!in_liquid)
        R_Emit(HitPuff(Blended(SmokeTexture(), 1, Between(100, 150), RGB_SMOKE), point, Between(6, 12)));
    R_Emit(10, [&] { return HitSparkOrBubble(in_liquid, 1, point + JitterXYZ(4), direction + JitterXYZ(64)); });
}

void R_FxImpactSpike(Vec3 point, Vec3 direction) {
    const bool in_liquid = R_IsInLiquid(point);
    // The puff starts one unit along the direction, clear of the exact point of impact.
    if (!in_liquid)
        R_Emit(HitPuff(Additive(SmokeTexture(), 1, 200, RGB_SMOKE), point + Normalized(direction)));
    R_Emit(123,
           [&] { return HitSparkOrBubble(in_liquid, Between(1, 6), point, ThrownAlong(direction) + SpreadXYZ(32)); });
}

void R_FxImpactBeam(Vec3 point, Vec3 direction) {
    // No liquid test is made, so a beam leaves the same smoke and sparks under water.
    R_Emit(HitPuff(Blended(SmokeTexture(), 1, 200, RGB_BLACK), point));
    R_Emit(23, [&] { return HitSpark(PT_FLAME, point, ThrownAlong(direction) + SpreadXY(32, Between(-32, 64))); });
}
