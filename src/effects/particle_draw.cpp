// Draws the billboard particles, newest first.
#include "core/random.h"
#include "effects/billboard.h"
#include "effects/flares.h"
#include "effects/particles.h"
#include "resources/brush.h"
#include "world/cvars.h"

namespace {

constexpr float FAR_LIMIT = 600; // in sizes of the particle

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

} // namespace

void R_ParticleRender(ParticlePass pass) {
    DrawState state{.env = TexEnv::Modulate, .depth_write = false, .fog = false, .cull = false};
    for (const Particle* particle = particle_active_list; particle; particle = particle->next) {
        if ((particle->contents == CONTENTS_EMPTY) != (pass == ParticlePass::OpenAir) || !IsWithinLimits(*particle))
            continue;
        state.texture = particle->texture;
        state.blend = particle->additive ? BLEND_ADD : BLEND_ALPHA;
        if (particle->haze != Haze::None)
            R_DrawHazeParticle(*particle, state);
        else
            R_DrawBillboard(state, particle->color, R_ColorByte(particle->alpha), particle->origin,
                            particle->scale * particle->size);
    }
}
