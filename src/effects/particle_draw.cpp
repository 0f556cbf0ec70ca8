// Draws the billboard particles, newest first.
#include "core/random.h"
#include "effects/billboard.h"
#include "effects/flares.h"
#include "effects/particles.h"
#include "resources/brush.h"
#include "world/cvars.h"

namespace {

constexpr float FAR_LIMIT = 600; // in sizes of the particle

std::vector<const Particle*> additive_run; // keeps its memory from frame to frame

// Too near would fill the screen, and too far would not show.
bool IsWithinLimits(const Particle& particle) {
    const float distance = Length(particle.origin - view_origin) / particle.size;
    return !gl_particle_limiter.IsOn() || (distance >= gl_particle_limiter.value && distance <= FAR_LIMIT);
}

void R_DrawHazeParticle(const Particle& particle, const DrawState& state) {
    const Vec3 origin = particle.origin, end = particle.end;
    if (particle.haze == Haze::FlaringBeam && Com_Chance(4)) {
        const int size = Com_TruncateToInt(Com_RandomReal(particle.flare_size));
        Flare_AddWhite(origin, size, FlareType::Plain, Com_TruncateToInt(Com_RandomReal(100)));
    }
    const Vec3 side = Normalized(Cross(origin - end, view_origin - end)) * particle.size;
    R_DrawEffectQuad(state, particle.color, R_ColorByte(particle.alpha), origin + side, end + side, end - side,
                     origin - side);
}

void DrawParticle(const Particle& particle) {
    const DrawState state{.texture = particle.texture,
                          .env = TexEnv::Modulate,
                          .blend = particle.additive ? BLEND_ADD : BLEND_ALPHA,
                          .depth_write = false,
                          .fog = false,
                          .cull = false};
    if (particle.haze != Haze::None)
        R_DrawHazeParticle(particle, state);
    else
        R_DrawBillboard(state, particle.color, R_ColorByte(particle.alpha), particle.origin,
                        particle.scale * particle.size);
}

// Light adds up to the same in any order, so a run of additive particles goes texture by texture.
void DrawAdditiveRun() {
    std::sort(additive_run.begin(), additive_run.end(),
              [](const Particle* a, const Particle* b) { return a->texture < b->texture; });
    for (const Particle* particle : additive_run)
        DrawParticle(*particle);
    additive_run.clear();
}

} // namespace

void R_ParticleRender(ParticlePass pass) {
    for (const Particle* particle = particle_active_list; particle; particle = particle->next) {
        if ((particle->contents == CONTENTS_EMPTY) != (pass == ParticlePass::OpenAir) || !IsWithinLimits(*particle))
            continue;
        if (particle->additive) {
            additive_run.push_back(particle);
        } else {
            DrawAdditiveRun();
            DrawParticle(*particle);
        }
    }
    DrawAdditiveRun();
}
