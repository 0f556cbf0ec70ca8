// Sheets of haze that lie over a surface or hang below it.
#include "effects/generators/recipe.h"

namespace {

// Places haze around a point, one particle per call except for the six of R_FxFogBank, so its
// density depends on how often the caller asks. Sheets go through EmitSheet, which scatters the
// origin and takes a scale that widens x and y and leaves z at 1. Shafts go through EmitShaft,
// which stretches z alone.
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
    // One width serves both x and y; a draw for each axis would stretch the patch.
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
