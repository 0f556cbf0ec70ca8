// The ways in which glow particles are made.
#include "effects/dice.h"
#include "effects/glow.h"
#include "world/client_state.h"
#include "world/view.h"

#include <algorithm>

namespace {

// Fills in particles taken from the glow pool, which the glow engine then moves and draws.
// R_GlowSpawn is the centre: it claims a particle through NewGlow, which sets place, colour, size
// and life, and Launch then adds the speed and offset of its kind. R_GlowBurst and the preset
// effects just choose its arguments, while R_GlowShortStreak calls NewGlow itself and sets the
// tail.
constexpr float MAX_STREAK_LENGTH = 120;

// Whole numbers on every axis, `count` of them around 0.
Vec3 Centered(int count) {
    // For an even count the extra value lies below 0: 40 gives -20 to 19, and 1 gives just 0.
    const int middle = count / 2;
    return EachAxis([&] { return Below(count) - static_cast<float>(middle); });
}

// Moves the particle from its origin, but not through a wall.
void Displace(GlowParticle& particle, Vec3 offset) {
    const std::optional<ParticleHit> hit = R_GlowTrace(particle.origin, particle.origin + offset);
    particle.origin = hit ? hit->point : particle.origin + offset;
}

void Launch(GlowParticle& particle, GlowKind kind, float magnitude) {
    switch (kind) {
    case GlowKind::Spark:
        // Replaces the size that R_GlowSpawn worked out. Magnitude sets the speed alone: 50 gives
        // -25 to 24 on each axis. The floor of 1 keeps the range from being empty.
        particle.size = 1;
        particle.velocity = Centered(std::max(Com_TruncateToInt(magnitude), 1));
        break;
    case GlowKind::Smoke:
        Displace(particle, SpreadXYZ(3));
        particle.velocity = SpreadXYZ(3);
        break;
    case GlowKind::Fire:
        // At a magnitude of 25 the scale is 1: offsets of -40 to 39 and speeds of -20 to 19.
        Displace(particle, Centered(80) * (magnitude / 25));
        particle.velocity = Centered(40) * (magnitude / 25);
        break;
    case GlowKind::Blood:
        Displace(particle, EachAxis([] { return std::trunc((Below(30) - 15) / 2); }));
        particle.velocity = Centered(40);
        break;
    case GlowKind::Chunk: particle.velocity = Centered(20) - Up(5); break;
    case GlowKind::Streak: break;
    }
}

Vec3 PresetColor(GlowKind kind) {
    switch (kind) {
    case GlowKind::Smoke: return Splat(Below(255) / 255);
    case GlowKind::Fire: return {1, 0.55f, 0};
    case GlowKind::Blood: return {Below(64) / 256, 0, 0};
    case GlowKind::Chunk: return Splat(Below(182) / 255);
    default: return {1, 0.5f, 0};
    }
}

GlowParticle* NewGlow(GlowKind kind, Vec3 origin, Vec3 color, float size, float life) {
    GlowParticle* particle = R_GlowAlloc(kind);
    if (particle) {
        particle->origin = origin;
        particle->color = color;
        particle->size = size;
        particle->start_time = cl.time;
        particle->die_time = cl.time + life;
    }
    return particle;
}

} // namespace

int R_GlowSpawn(Vec3 origin, int count, float magnitude, float life, GlowKind kind, Vec3 color) {
    int made = 0;
    // The keys are tested on each turn, and a pool with nothing left ends the loop early, so the
    // result can be below `count`.
    for (; key_dest == KEYDEST_GAME && made < count; made++) {
        const float size = magnitude * (0.5f + Below(50) / 50);
        GlowParticle* particle = NewGlow(kind, origin, color, size, life + Below(25) / 25);
        if (!particle)
            break;
        Launch(*particle, kind, magnitude);
    }
    return made;
}

int R_GlowBurst(Vec3 origin, int count, float magnitude, float life, GlowKind kind) {
    // The colour is picked once per call, so all the smoke of one burst has the same grey.
    return R_GlowSpawn(origin, count, magnitude, life, kind, PresetColor(kind));
}

void R_GlowExplosion(Vec3 origin) {
    R_GlowBurst(origin, 64, 300, 2, GlowKind::Spark);
    R_GlowBurst(origin, 32, 200, 2, GlowKind::Spark);
    R_GlowBurst(origin, 20, 25, 1, GlowKind::Fire);
}

void R_GlowBlueBlobs(Vec3 origin) {
    R_GlowSpawn(origin, 3, 50, 2, GlowKind::Spark, {0.4f, 0.4f, 0.9f});
}

void R_GlowPaleBlobs(Vec3 origin) {
    R_GlowSpawn(origin, 12, 50, 2, GlowKind::Spark, {0.7f, 0.7f, 1});
}

void R_GlowShortStreak(Vec3 start, Vec3 end, float life, float size, Vec3 color) {
    const float length = Length(end - start);
    if (length == 0 || length > MAX_STREAK_LENGTH)
        return;
    if (GlowParticle* streak = NewGlow(GlowKind::Streak, start, color, size, life))
        streak->tail = end;
}
