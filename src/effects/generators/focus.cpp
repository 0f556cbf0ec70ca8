// Light that gathers at a point.
#include "effects/generators/recipe.h"

namespace {

// Particles that fly toward the target; each ten start further out than the last, and the first ten at the target.
void EmitGathering(int count, Look look, ParticleType type, Target target) {
    R_Emit(count, [&](int i) -> Recipe {
        // With 16 particles, 0 to 9 are in shell 0 and 10 to 15 in shell 1.
        const int shell = i / 10;
        // Shell 0 has a mask of zero and so no offset. Shell 1 reaches from -127 to 128 on each
        // axis, and shell 2 about twice as far.
        const Vec3 offset = BitsXYZ(255 * shell) - Splat(static_cast<float>(127 * shell));
        // Velocity is proportional to the offset, so far particles start faster: 100 units out
        // means 60 back toward the target. At constant velocity all shells would arrive together.
        return {.look = look,
                .fate = {type, 5},
                .origin = target.end + offset,
                .velocity = offset * -0.6f,
                .target = target};
    });
}

Look FocusLook() {
    return Additive(particle_textures.focus, 1, 100, RGB_WHITE);
}

Recipe Ray(Target target, float reach, float life) {
    // The velocity is random and doesn't aim at the point; only the target ties the ray to it.
    return {.look = FocusLook(),
            .fate = {PT_PUFF, life},
            .origin = target.end + SpreadXYZ(reach),
            .velocity = SpreadXYZ(32),
            .target = target};
}

} // namespace

void R_FxBlastImplode(Vec3 point) {
    // No haze is named for this target, unlike those of the beams below.
    EmitGathering(16, Additive(particle_textures.fglow, 1, 200, RGB_WHITE), PT_ATTRACTED, {point});
}

void R_FxFocusBeams(Vec3 point) {
    EmitGathering(16, FocusLook(), PT_SPARK, {point, Haze::FlaringBeam, 200});
}

void R_FxFocusBurst(Vec3 point) {
    EmitGathering(32, FocusLook(), PT_SPARK, {point, Haze::Beam});
}

void R_FxFocusSpray(Vec3 point) {
    R_Emit(16, [&](int i) {
        const bool flares = Com_Chance(2, 25 * static_cast<float>(i));
        // Flaring rays start close to the point. The others roll their own reach below 64, which
        // crowds them toward the middle.
        return flares ? Ray({point, Haze::FlaringBeam, 50}, 4, 0.5f) : Ray({point, Haze::Beam}, Below(64), 0.5f);
    });
}

void R_FxFocusFlash(Vec3 point) {
    R_Emit(16, [&] { return Ray({point, Haze::Beam}, Below(16), 0.5f); });
}

void R_FxFocusGlint(Vec3 point) {
    // Twice the rays of the flash at a hundredth of the life, so it is gone almost at once.
    R_Emit(32, [&] { return Ray({point, Haze::Beam}, Below(16), 0.005f); });
}

void R_FxZingFlicker(Vec3 point) {
    // The arcs don't move and live for 0.01, so the flicker comes from calling this repeatedly
    // with new random origins.
    R_Emit(4, [&]() -> Recipe {
        return {.look = Additive(ZingTexture(), 2, 155, {200, 200, 255}),
                .fate = {PT_STATIC, 0.01f},
                .origin = point + SpreadXYZ(15),
                .bounce = SLIDES,
                .target = {point, Haze::Beam}};
    });
}
