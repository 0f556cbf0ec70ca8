// The drops, sparks, bubbles and dust that particles and models shed.
#include "effects/generators/recipe.h"
#include "resources/brush.h"

namespace {

// Each function takes a point and emits there at once, with no timer, so the caller decides how
// often. Effects that look alike share a helper and differ in what they pass to it, such as the
// color mode, the fate or the texture. All but R_FxDustPuff emit at most one particle per call.
constexpr Rgb RGB_BLUE_SPARK{90, 90, 250};

void EmitGreenDrop(Vec3 point, ColorMode mode) {
    R_Emit({.look = Additive(DotTexture(), Between(1, 4), 128, {7, 251, 9}),
            .fate = {PT_FLAME, 5, mode},
            .origin = point,
            .velocity = SpreadXY(5, Between(-5, 0))});
}

void EmitBlueSpark(Vec3 point, float alpha, Fate fate) {
    R_Emit({Additive(DotTexture(), Between(1, 4), alpha, RGB_BLUE_SPARK), fate, point, SpreadXYZ(5)});
}

void EmitBubble(Vec3 point, int texture) {
    // The contents must be exactly water, so lava gives no bubble. The test is made at the point
    // itself, before the scatter below moves the origin.
    if (R_ContentsAt(point) != CONTENTS_WATER)
        return;
    R_Emit({.look = Additive(texture, Between(1, 3), Between(100, 200), RGB_FOAM),
            .fate = {PT_BUBBLE, 5},
            .origin = point + SpreadXY(2, Between(0, 2)),
            .velocity = SpreadXY(1, Between(0, 4))});
}

} // namespace

void R_FxSpawnEmberSmoke(Vec3 point, int alpha) {
    const Rgb color = R_ColorBytes({Between(50, 159), Between(10, 91), Between(25, 50)});
    R_Emit({.look = Additive(FireTexture(), 5, static_cast<float>(alpha), color),
            .fate = {PT_RING, 5, Either(ColorMode::Billow, ColorMode::None)},
            .origin = point,
            .velocity = JitterXY(2, Bits(3))});
}

void R_FxSpawnBloodDrip(Vec3 point, int alpha) {
    // The red range reaches far above the other two, which stay near 20 or less, so a drop varies
    // from dark to bright but keeps its hue.
    const Rgb color = R_ColorBytes({Between(50, 255), Between(10, 21), Between(10, 20)});
    R_Emit({.look = Blended(SmokeTexture(), Between(1, 4), static_cast<float>(alpha), color),
            .fate = {PT_DRIFT, 5},
            .origin = point,
            .velocity = JitterXY(2, Spread(3)),
            .bounce = SLIDES});
}

void R_FxSpawnGreenDrop(Vec3 point) {
    EmitGreenDrop(point, ColorMode::None);
}

void R_FxAlienBlood(Vec3 point) {
    EmitGreenDrop(point, ColorMode::ShedGreenDrops);
}

void R_FxSpawnBlueSpark(Vec3 point) {
    EmitBlueSpark(point, 128, {PT_FLAME_FAST, 5});
}

void R_FxBoltSpark(Vec3 point) {
    // Much fainter and briefer than R_FxSpawnBlueSpark: alpha 10 against 128, and a life of one
    // second against five.
    EmitBlueSpark(point, 10, {PT_PUFF, 1, ColorMode::ShedBlueSparks});
}

void R_FxSpawnWhiteSpark(Vec3 point, int alpha) {
    R_Emit({Additive(DotTexture(), 3, static_cast<float>(alpha), RGB_FOAM), {PT_FADE_GROW, 5}, point, SpreadXYZ(1)});
}

void R_FxBubbleSingle(Vec3 point) {
    EmitBubble(point, particle_textures.bubble);
}

void R_FxBubbleBlood(Vec3 point) {
    EmitBubble(point, particle_textures.blood);
}

void R_FxDustPuff(Vec3 point) {
    // The lambda runs anew for each of the eight, so every puff gets its own texture, size and
    // motion. An empty pool ends the burst early.
    R_Emit(8, [&]() -> Recipe {
        return {.look = Blended(SmokeTexture(), Between(2, 6), 10 + Bits(32), {120, 150, 130}),
                .fate = {PT_SMOKE, 16},
                .origin = point + EachAxis([] { return Between(0, 4); }),
                .velocity = JitterXY(4, Bits(15) - 4),
                .bounce = SLIDES};
    });
}
