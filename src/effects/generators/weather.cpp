// What falls from the sky, and the sheets of haze that lie over surfaces.
#include "effects/generators/recipe.h"

namespace {

constexpr int BOX_STEPS = 2048;
constexpr float BELOW_BOX_TOP = 10;

int SnowTexture() {
    return R_RandomParticleTexture(TextureFamily::Snow);
}

// The last flip that succeeds decides.
int AshTexture() {
    const auto& smoke = particle_textures.smoke;
    return Flip() ? DotTexture() : Flip() ? smoke[2] : Either(smoke[1], smoke[0]);
}

Vec3 TopOfBox(Vec3 mins, Vec3 maxs) {
    const Vec3 share = EachSide([] { return Below(BOX_STEPS) / BOX_STEPS; });
    return Vec3{mins.x, mins.y, maxs.z - BELOW_BOX_TOP} + Scaled(share, maxs - mins);
}

// Flakes that are blown sideways, by a gust of their own less a steady wind.
template <class MakeLook>
void EmitStorm(Vec3 mins, Vec3 maxs, int count, float wind, MakeLook make_look) {
    R_Emit(count, [&]() -> Recipe {
        return {.look = make_look(201 + Bits(8)),
                .fate = {PT_WANDER, Bits(3) * 10},
                .origin = TopOfBox(mins, maxs),
                .velocity = EachSide([&] { return Bits(50) * 90 - wind; }, Bits(75))};
    });
}

Vec3 AroundSkyPoint(Vec3 point) {
    return point + BitsXYZ(127) - Splat(63);
}

void EmitSheet(Vec3 point, Look look, Fate fate, Vec3 scale) {
    R_Emit({.look = look, .fate = fate, .origin = point + BitsXY(255, 127, 1), .scale = scale});
}

void EmitShaft(Vec3 origin, float alpha) {
    R_Emit({.look = Blended(SmokeTexture(), Bits(3), alpha, RGB_WHITE),
            .fate = {PT_SHEET, Bits(7)},
            .origin = origin - Up(1),
            .scale = {1, 1, Bits(127)}});
}

} // namespace

void R_FxFallSnow(Vec3 mins, Vec3 maxs, int count) {
    R_Emit(count, [&]() -> Recipe {
        return {Additive(SnowTexture(), 3 + Bits(7), 100, RGB_WHITE), {PT_WANDER, 10}, TopOfBox(mins, maxs), Up(-50)};
    });
}

void R_FxFallColorSnow(Vec3 mins, Vec3 maxs, int count) {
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

void R_FxFogBank(Vec3 point) {
    R_Emit(6, [&]() -> Recipe {
        return {.look = Additive(SmokeTexture(), Bits(7), Bits(31), RGB_WHITE),
                .fate = {PT_STATIC, 20},
                .origin = point + JitterXY(32),
                .scale = {Bits(127), Bits(127), 1}};
    });
}

void R_FxSurfaceFog(Vec3 point) {
    EmitSheet(point, Blended(SmokeTexture(), Bits(7), Between(0.1f, 3), {64, 64, 64}), {PT_SHEET, Bits(15)},
              {Bits(15), Bits(15), 1});
}

void R_FxSurfaceFogTinted(Vec3 point, Vec3 color, int alpha_limit) {
    const int texture = R_RandomParticleTexture(TextureFamily::BuiltinSmoke);
    const float alpha = Between(10, static_cast<float>(alpha_limit)), width = Between(8, 260);
    EmitSheet(point, Blended(texture, Between(1, 3), alpha, R_ColorBytes(color)), {PT_SHEET_SLOW, Between(0, 100)},
              {width, width, 1});
}

void R_FxSurfaceLavaHaze(Vec3 point) {
    EmitSheet(point, Additive(SmokeTexture(), Bits(7), Bits(7), {250, 100, 100}), {PT_SHEET, Bits(15)},
              {Bits(15), Bits(15), 1});
}

void R_FxSurfaceLightShaft(Vec3 point) {
    EmitShaft(point + (Flip() ? BitsXY(127, 63) : BitsXY(63, 15)), Bits(15));
}

void R_FxSurfaceMist(Vec3 point, int spread) {
    EmitShaft(point + BitsXY(spread, static_cast<float>(spread) / 2), Bits(3));
}
