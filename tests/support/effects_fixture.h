// The effects by themselves, with a seeded generator, in a level that has a place in every medium.
#pragma once

#include "effects/glow.h"
#include "support/core_fixture.h"

#include <set>

// Each has 100 units of its medium around it. The floor is at height 0 and the ceiling at 512.
constexpr Vec3 IN_AIR{8, 8, 256}, IN_WATER{-384, -384, 128}, IN_SLIME{-384, 384, 128}, IN_LAVA{384, -384, 128};
constexpr Vec3 IN_SKY{384, 384, 384}, IN_SOLID{0, 0, -200};

// A process makes one. The palette's entry n has n as its red; nothing reaches a screen.
class EffectsFixture : public CoreFixture {
public:
    explicit EffectsFixture(const std::vector<std::string>& args = {});

    // Forgets every particle, beam, emitter, flare and light, and what was printed.
    void Clear();

    // Starts a frame of the client's clock.
    static void Wait(double seconds);

    // The same, and updates both kinds of particle.
    static void Think(double seconds);

    // Copies, oldest first.
    static std::vector<Particle> Particles();
    static std::vector<GlowParticle> Glows(GlowKind kind);

    // Those that occur; the two kinds of flame count as PT_FLAME.
    static std::set<int> ParticleTypes();

    static int FlareCount();
};
