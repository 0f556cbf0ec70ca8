// What the generators are written in: the recipe of one particle, and the ways of emitting it.
#pragma once

#include "effects/dice.h"
#include "effects/generators.h"
#include "effects/particle_textures.h"
#include "effects/particles.h"

#include <type_traits>

struct Look {
    int texture = 0;
    float size = 0, alpha = 0;
    Rgb color;
    bool additive = false;
};

inline Look Additive(int texture, float size, float alpha, Rgb color) {
    return {texture, size, alpha, color, true};
}
inline Look Blended(int texture, float size, float alpha, Rgb color) {
    return {texture, size, alpha, color, false};
}

struct Fate {
    ParticleType type = PT_STATIC;
    float life = 0; // seconds until it starts to die
    ColorMode color_mode = ColorMode::None;
};

struct Target {
    Vec3 end;
    Haze haze = Haze::None;
    float flare_size = 0;
};

constexpr float SLIDES = 1, REBOUNDS = 1.5f;

struct Recipe {
    Look look;
    Fate fate;
    Vec3 origin, velocity;
    float bounce = 0;
    Vec3 scale{1, 1, 1};
    Target target;
};

// False when the pool is empty.
bool R_Emit(const Recipe& recipe);

// Emits what `make` returns, `count` times or until the pool is empty. It may take the particle's number.
template <class Make>
bool R_Emit(int count, Make make) {
    for (int i = 0; i < count; i++) {
        if constexpr (std::is_invocable_v<Make, int>) {
            if (!R_Emit(make(i)))
                return false;
        } else if (!R_Emit(make())) {
            return false;
        }
    }
    return true;
}

// Whether a point is in neither open air nor solid.
bool R_IsInLiquid(Vec3 point);

// Under water a particle is a bubble of its size, alpha, life and motion; elsewhere it stays as it is.
Recipe R_BubbleIf(bool in_liquid, Recipe recipe);

// The entry `first` and any of the bits of `mask` further on. Indices wrap.
Rgb R_PaletteColor(int first, int mask = 0);

constexpr Rgb RGB_FLAME{227, 151, 79}, RGB_BLUE_FLAME{79, 151, 227}, RGB_DARK_FLAME{177, 105, 29};
constexpr Rgb RGB_SPARK{255, 200, 100}, RGB_SMOKE{187, 187, 187}, RGB_FOAM{227, 251, 251};

// Bright half of the time, and else dark, or now and then blue.
inline Rgb FlameColor(Rgb blue = RGB_BLUE_FLAME, Rgb dark = RGB_DARK_FLAME) {
    return Flip() ? RGB_FLAME : Flip() && Flip() ? blue : dark;
}

struct SizeMix {
    float small, medium, large;

    // Small half of the time.
    float Pick() const { return Flip() ? Either(medium, large) : small; }
};

inline ParticleType AnyFlame() {
    return Either(PT_FLAME, PT_FLAME_FAST);
}

inline int DotTexture() {
    return particle_textures.particle;
}
inline int SmokeTexture() {
    return R_RandomParticleTexture(TextureFamily::Smoke);
}
inline int FireTexture() {
    return R_RandomParticleTexture(TextureFamily::Fire);
}
inline int ZingTexture() {
    return R_RandomParticleTexture(TextureFamily::Zing);
}

// A flame that stands nearly still, just above a point.
inline Recipe Candle(Vec3 point, float size, Rgb color, float life = 5) {
    return {Additive(DotTexture(), size, 128, color), {PT_FLAME, life}, point + Up(4), JitterXY(2)};
}
