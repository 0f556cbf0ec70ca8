// The textures of particles and flares: images below "particle/", or else built-in ones.
#pragma once

#include <array>

// GL texture numbers. The names that begin with b are always the built-in images.
struct ParticleTextures {
    int particle = 0, bparticle = 0, fglow = 0;
    std::array<int, 4> smoke{}, b_smoke{};
    int blood = 0, bubble = 0;
    std::array<int, 3> snow{};
    int rain = 0, fire = 0;
    std::array<int, 6> fcycle{};
    int flare = 0, bolt = 0, money = 0, flama = 0, circle = 0, focus = 0;
    std::array<int, 4> zing{};
};

inline ParticleTextures particle_textures;

void R_LoadParticleTextures();

enum class TextureFamily { Fire, SmokeOrDot, Snow, Zing, Smoke, BuiltinSmoke };
int R_RandomParticleTexture(TextureFamily family);
