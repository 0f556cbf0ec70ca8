// The billboard particle engine: a fixed pool of textured quads that the generators fill.
#pragma once

#include "effects/rgb.h"

#include <optional>
#include <string_view>

// How a particle moves and fades. The server may send any byte, which then follows the rules of all its bits.
enum ParticleType : int {
    PT_STATIC = 0, // leaves only by dying
    PT_FADE_GROW = 0x1,
    PT_BUBBLE = 0x2,
    PT_SPARK = 0x4,
    PT_SINK = 0x8, // only the server asks for it
    PT_BLOOD = 0x10,
    PT_WANDER = 0x20,
    PT_RAIN = 0x40,
    PT_SMOKE_PUFF = 0x80,
    PT_FALL_FADE = 0x100,
    PT_DRIFT = 0x200,
    PT_FADE = 0x400,
    PT_EMBER = 0x2000,
    PT_FLAME = 0x4000,
    PT_FLAME_FAST = 0x8000,
    PT_SMOKE = 0x10000,
    PT_PUFF = 0x20000,
    PT_RING = 0x40000,
    PT_STEAM = 0x80000,
    PT_COLUMN = 0x100000,
    PT_DYING = 0x200000,
    PT_SHEET = 0x400000,
    PT_SHEET_SLOW = 0x800000,
    PT_ATTRACTED = 0x1000000,
};

// What else happens to a particle in every frame.
enum class ColorMode : uint8_t {
    None,
    DarkenSlowly,
    Darken,
    Brighten,
    Billow, // brightens, and spreads faster
    ShedEmbers,
    ShedBlood,
    ShedGreenDrops,
    ShedBlueSparks,
    ShedWhiteSparks,
    Zing, // a new zing texture
};

// A particle drawn as a ribbon from its origin to its end.
enum class Haze : uint8_t { None, Beam, FlaringBeam };

struct Particle {
    int texture = 0;
    float size = 0;  // the quad spans 0.75 of it to each side
    float alpha = 0; // 0 to 255
    Rgb color;
    bool additive = false;

    ParticleType type = PT_STATIC;
    ColorMode color_mode = ColorMode::None;
    Haze haze = Haze::None;
    double die = 0;        // the client time at which it starts to die
    double next_think = 0; // the client time of its next random turn

    Vec3 origin, velocity;
    float bounce = 0;     // 0 passes through the world, 1 slides along it, 2 is mirrored
    Vec3 scale{1, 1, 1};  // along the world's axes
    Vec3 end;             // of a beam, or what it is attracted to
    float flare_size = 0; // the largest flare of a flaring beam
    int contents = 0;     // at the origin, as of the last update

    Particle *next = nullptr, *prev = nullptr;
};

// Newest first.
inline Particle* particle_active_list = nullptr;

// The number after -particles; nothing when there is none, or it is below 1.
std::optional<int> R_RequestedParticleCount();

// Allocates the pool and loads the particle textures.
void R_ParticlePoolInit();
void R_ParticlePoolReset();

// A cleared particle at the front of the active list; null when all are in use.
Particle* R_ParticleAlloc();

// Returns the particle that followed. A static one stays as it is, and a column stays as a puff.
Particle* R_ParticleRelease(Particle* particle);

// Advances every particle from cl.old_time to cl.time.
void R_ParticleThink();

enum class ParticlePass { OpenAir, Elsewhere };
void R_ParticleRender(ParticlePass pass);

// The Contents of the client's world at a point; without a level, open air.
int R_ContentsAt(Vec3 point);

// Whether contents are neither open air nor solid.
bool R_IsLiquid(int contents);

struct ParticleHit {
    Vec3 point;
    Vec3 normal; // facing the start
};

// Where a segment enters the world's solid.
std::optional<ParticleHit> R_ParticleTrace(Vec3 start, Vec3 end);

// The `pointfile` command: shows the points of the local level's point file.
void R_PointfileCommand();
