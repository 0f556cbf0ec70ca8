// The fires, smoke and rings of timed emitters and lava.
#include "effects/generators/recipe.h"

namespace {

// Makes the particles of fires, smoke and rings, a few at each call, so a lasting fire needs a
// steady run of calls. Intensity scales the size, and in several of them the sideways speed too.
// Wobble supplies the random offsets and velocities, and Leaping adds a strong upward speed to it.
constexpr float MAX_REACH = 1 << 20; // keeps a wild intensity from overflowing a mask

// Whole numbers from -reach to reach + 1 in x and y; evenly only where the reach is one below a power of two.
Vec3 Wobble(float reach, float z = 0) {
    // Clamped while still a float, because converting a value beyond the range of int is
    // undefined. A reach of 3 gives the mask 7 and results from -3 to 4. A reach of 10 gives the
    // mask 21, which can produce only -10, -9, -6, -5, 6, 7, 10 and 11.
    const int whole = static_cast<int>(Com_Clamp(reach, -MAX_REACH, MAX_REACH));
    return BitsXY(2 * whole + 1, static_cast<float>(whole), z);
}

float FlameSize(float intensity) {
    // The extra 5 keeps weak fires visible in size: an intensity of 1 gives 12, 15 or 20. From 255
    // up it is left out, so 15 times 20 stays 300.
    const float size = SizeMix{7, 10, 15}.Pick() * intensity;
    return size < 255 ? size + 5 : size;
}

Vec3 Leaping(float sway) {
    return Wobble(sway, 100 - Bits(8));
}

int BigFlameTexture() {
    const ParticleTextures& textures = particle_textures;
    // Flips twice: half the flames use flama, a quarter smoke[0], and fire and smoke[1] share the
    // last quarter.
    return Flip() ? textures.flama : Flip() ? Either(textures.fire, textures.smoke[1]) : textures.smoke[0];
}

// Half of all rings are black, and so cannot be seen.
Recipe Ring(Vec3 point, float size, Rgb color, Vec3 velocity) {
    return {Additive(particle_textures.circle, size, 60, Either(color, RGB_BLACK)), {PT_RING, 20}, point, velocity};
}

} // namespace

void R_FxFlameBurst(Vec3 point, float intensity) {
    R_Emit(6, [&]() -> Recipe {
        return {.look = Additive(FireTexture(), FlameSize(intensity), 128, FlameColor()),
                .fate = {AnyFlame(), 20, ColorMode::DarkenSlowly},
                .origin = point + Wobble(Bits(63)),
                .velocity = Leaping(7 * intensity),
                .bounce = SLIDES};
    });
}

void R_FxFlameBurstBig(Vec3 point, float intensity) {
    // These flames start almost at the point and rise nearly straight, so they form a column where
    // the smaller burst covers an area.
    R_Emit(6, [&]() -> Recipe {
        return {.look = Additive(BigFlameTexture(), SizeMix{15, 20, 30}.Pick() * intensity, Bits(127), FlameColor()),
                .fate = {AnyFlame(), 20},
                .origin = point + Wobble(Bits(1)),
                .velocity = Leaping(Bits(1)),
                .bounce = SLIDES};
    });
}

void R_FxSurfaceLavaFire(Vec3 point, float intensity) {
    const Rgb color = FlameColor({70, 151, 227}, {186, 105, 29});
    // Rolled before the flip, so bubbles and flames cover the same area and leap alike. Each call
    // emits just one of them.
    const Vec3 origin = point + Wobble(Bits(63)), velocity = Leaping(7 * intensity);
    const int texture = R_RandomParticleTexture(TextureFamily::SmokeOrDot);
    if (Flip())
        R_Emit({Additive(particle_textures.bubble, 3, 3, color), {PT_BUBBLE, 20}, origin, velocity, SLIDES});
    else
        R_Emit({Additive(texture, FlameSize(intensity), Bits(63), color), {AnyFlame(), 20}, origin, velocity});
}

void R_FxSmokeColumn(Vec3 point, float intensity) {
    // Rolled once and used for both width and height, so the smoke widens as it rises: a spread of
    // 10 starts it at least 20 up, and 60 at least 120.
    const float spread = Bits(63);
    R_Emit({.look = Blended(SmokeTexture(), FlameSize(intensity), Bits(127), RGB_BLACK),
            .fate = {Either(PT_COLUMN, PT_STATIC), 20},
            .origin = point + Wobble(spread, 2 * spread + Bits(static_cast<int>(spread))),
            .velocity = Wobble(2 * intensity, 30 - Bits(8))});
}

void R_FxRingShock(Vec3 point, float intensity) {
    // The velocity has no vertical part, so the rings slide apart level, at -50 to 100 on each
    // axis.
    R_Emit(6, [&] { return Ring(point, 2 * intensity, RGB_FLAME, Wobble(Bits(1)) * 50); });
}

void R_FxRingSprite(Vec3 point, float size) {
    R_Emit(Ring(point, size, {227, 251, 252}, {}));
}

void R_FxFlameSpark(Vec3 point, float speed, float size) {
    // Candle supplies everything but the motion, which is replaced by a random one.
    Recipe spark = Candle(point, size, RGB_FLAME);
    spark.velocity = SpreadXYZ(speed);
    R_Emit(spark);
}
