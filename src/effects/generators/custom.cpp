// Particles whose colour, motion and number the caller chooses.
#include "effects/generators/recipe.h"

// Passes on to the timed version with a life of 15. Both give every particle the caller's velocity
// and colour, and vary only its origin and scale. R_FxCustom goes further and takes texture, size,
// life, type and bounce from the caller too.
void R_FxBlastParticles(Vec3 point, Vec3 velocity, int count, Vec3 color, int spread) {
    R_FxBlastParticlesTimed(point, velocity, count, color, spread, 15);
}

void R_FxBlastParticlesTimed(Vec3 point, Vec3 velocity, int count, Vec3 color, int spread, float life) {
    // Only the low byte counts: 256 becomes 0, which starts every particle exactly at the point,
    // and -1 becomes 255.
    const int reach = static_cast<uint8_t>(spread);
    R_Emit(count, [&]() -> Recipe {
        return {.look = Additive(DotTexture(), 1, 80, R_ColorBytes(color)),
                .fate = {PT_STATIC, life},
                .origin = reach ? point + JitterXYZ(reach) : point,
                .velocity = velocity,
                .scale = BitsXYZ(31)};
    });
}

void R_FxCustom(const CustomEffect& effect) {
    // Nothing is random here, so all the particles start alike in one spot and their additive
    // light piles up. The type must be the number of a ParticleType.
    R_Emit(effect.count, [&]() -> Recipe {
        return {.look = Additive(effect.texture, static_cast<float>(effect.size), 200, R_ColorBytes(effect.color)),
                .fate = {static_cast<ParticleType>(effect.type), static_cast<float>(effect.life)},
                .origin = effect.origin,
                .velocity = effect.velocity,
                .bounce = static_cast<float>(effect.bounce)};
    });
}
