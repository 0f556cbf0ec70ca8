// What falls from the sky.
#include "effects/generators/recipe.h"

namespace {

// Starts snow, ash, embers, smoke and rain high up and gives them their first velocity. The
// functions that take a box emit up to `count` particles just under its top, and stop early if the
// pool runs out. The windblown ones share EmitStorm and supply only a wind and a way to make the
// look. The last two emit a single particle around a point.
constexpr int BOX_STEPS = 2048;
constexpr float BELOW_BOX_TOP = 10;

int SnowTexture() {
    return R_RandomParticleTexture(TextureFamily::Snow);
}

// The last flip that succeeds decides.
int AshTexture() {
    const auto& smoke = particle_textures.smoke;
    // The dot gets half of the draws, smoke[2] a quarter, and the other two an eighth each.
    return Flip() ? DotTexture() : Flip() ? smoke[2] : Either(smoke[1], smoke[0]);
}

Vec3 TopOfBox(Vec3 mins, Vec3 maxs) {
    // The share is a fraction of the box's width, in steps of 1/2048, so a box 4096 units wide has
    // its starting places 2 units apart.
    const Vec3 share = EachSide([] { return Below(BOX_STEPS) / BOX_STEPS; });
    return Vec3{mins.x, mins.y, maxs.z - BELOW_BOX_TOP} + Scaled(share, maxs - mins);
}

// Flakes that are blown sideways, by a gust of their own less a steady wind.
template <class MakeLook>
void EmitStorm(Vec3 mins, Vec3 maxs, int count, float wind, MakeLook make_look) {
    // Each side draws its own gust before the wind is taken off. With a wind of 1140, a draw of 2
    // gives 180 - 1140 = -960, and a draw of 16 gives 300, so flakes can go either way.
    R_Emit(count, [&]() -> Recipe {
        return {.look = make_look(201 + Bits(8)),
                .fate = {PT_WANDER, Bits(3) * 10},
                .origin = TopOfBox(mins, maxs),
                .velocity = EachSide([&] { return Bits(50) * 90 - wind; }, Bits(75))};
    });
}

Vec3 AroundSkyPoint(Vec3 point) {
    // Taking off 63 puts the point near the middle of the cube of starting places instead of at
    // its corner.
    return point + BitsXYZ(127) - Splat(63);
}

} // namespace

void R_FxFallSnow(Vec3 mins, Vec3 maxs, int count) {
    R_Emit(count, [&]() -> Recipe {
        return {Additive(SnowTexture(), 3 + Bits(7), 100, RGB_WHITE), {PT_WANDER, 10}, TopOfBox(mins, maxs), Up(-50)};
    });
}

void R_FxFallColorSnow(Vec3 mins, Vec3 maxs, int count) {
    // With no wind to take off, the gusts are never negative, so this snow drifts towards positive
    // x and y.
    EmitStorm(mins, maxs, count, 0,
              [](float alpha) { return Additive(SnowTexture(), 1 + Bits(13), alpha, R_ColorBytes(BitsXYZ(30))); });
}

void R_FxFallEmbers(Vec3 mins, Vec3 maxs, int count) {
    EmitStorm(mins, maxs, count, 1140, [](float alpha) {
        const int texture = Either(particle_textures.smoke[0], particle_textures.smoke[1]);
        return Additive(texture, 11 + Bits(13), alpha, RGB_FLAME);
    });
}

void R_FxFallAsh(Vec3 mins, Vec3 maxs, int count) {
    EmitStorm(mins, maxs, count, 0, [](float alpha) {
        return Additive(AshTexture(), 11 + Bits(13), alpha, {250, 250, 250});
    });
}

void R_FxFallBlackSmoke(Vec3 mins, Vec3 maxs, int count) {
    EmitStorm(mins, maxs, count, 1000,
              [](float alpha) { return Blended(AshTexture(), 41 + Bits(43), alpha, RGB_BLACK); });
}

void R_FxFallRain(Vec3 mins, Vec3 maxs, int count) {
    R_Emit(count, [&]() -> Recipe {
        // The z scale of 100 draws the dot out into a falling streak.
        return {.look = Blended(DotTexture(), 1 + Bits(3), 200, RGB_WHITE),
                .fate = {PT_RAIN, 10},
                .origin = TopOfBox(mins, maxs),
                .velocity = Up(-400),
                .scale = {1, 1, 100}};
    });
}

void R_FxFallSnowflake(Vec3 point) {
    R_Emit({Additive(SnowTexture(), Bits(3), 80, RGB_WHITE), {PT_WANDER, 15}, AroundSkyPoint(point), Up(-Bits(63))});
}

void R_FxFallRaindrop(Vec3 point) {
    R_Emit({.look = Additive(DotTexture(), Bits(1), 70, RGB_WHITE),
            .fate = {PT_RAIN, 2},
            .origin = AroundSkyPoint(point),
            .velocity = Up(-Bits(511)),
            .scale = {1, 1, Bits(63)}});
}
