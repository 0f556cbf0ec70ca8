// The glow particle engine: untextured fans, bright in the middle, that read as sparks and blobs.
#pragma once

#include "effects/particles.h"

// In drawing order.
enum class GlowKind { Smoke, Blood, Fire, Spark, Chunk, Streak };
constexpr int NUM_GLOW_KINDS = 6;

struct GlowParticle {
    Vec3 origin, velocity;
    Vec3 tail;  // of a streak
    Vec3 color; // 0 to 1
    float alpha = 1;
    float size = 0;
    double start_time = 0, die_time = 0; // client time; it fades in between
    bool stopped = false;
    GlowParticle* next = nullptr;
};

// Allocates the pool and registers its cvars.
void R_GlowPoolInit();
void R_GlowPoolReset();

// A cleared particle at the front of its kind's list; null when all are in use.
GlowParticle* R_GlowAlloc(GlowKind kind);

// The newest particle of a kind.
const GlowParticle* R_GlowList(GlowKind kind);

// As R_ParticleTrace, but nothing is hit while gl_particledumb is set.
std::optional<ParticleHit> R_GlowTrace(Vec3 start, Vec3 end);

// Updates when the client's time has moved, and draws.
void R_GlowFrame();
void R_GlowThink();
void R_GlowDraw();

// These return how many they made: none while the keys go anywhere but the game. A burst has its kind's own colour.
int R_GlowSpawn(Vec3 origin, int count, float magnitude, float life, GlowKind kind, Vec3 color);
int R_GlowBurst(Vec3 origin, int count, float magnitude, float life, GlowKind kind);

void R_GlowExplosion(Vec3 origin);
void R_GlowBlueBlobs(Vec3 origin);
void R_GlowPaleBlobs(Vec3 origin);

// Nothing for points that coincide or are more than 120 units apart. Streaks live and move, but are not drawn.
void R_GlowShortStreak(Vec3 start, Vec3 end, float life, float size, Vec3 color);
