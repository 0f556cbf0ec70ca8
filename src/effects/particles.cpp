// The pool of billboard particles, and the world as they meet it.
#include "effects/particles.h"

#include "core/args.h"
#include "core/memory/hunk.h"
#include "effects/particle_textures.h"
#include "resources/model.h"
#include "world/client_state.h"
#include "world/trace.h"

#include <utility>

namespace {

// Particles live in one fixed array taken from the hunk and move between two linked lists threaded
// through it. R_ParticleAlloc takes the head of the free list and puts it at the front of the
// active list, and R_ParticleRelease unlinks it and gives it back. R_ParticlePoolInit has to run
// first, since the free list is empty until then. The remaining functions ask the client's world
// model about contents and collisions.
constexpr int DEFAULT_PARTICLES = 4096;

std::span<Particle> particle_pool;
Particle* particle_free_list = nullptr;

} // namespace

std::optional<int> R_RequestedParticleCount() {
    const int count = Com_DecimalInt(COM_ArgAfter("-particles").value_or(""));
    return count >= 1 ? std::optional(count) : std::nullopt;
}

void R_ParticlePoolInit() {
    particle_pool = Hunk_AllocArray<Particle>(R_RequestedParticleCount().value_or(DEFAULT_PARTICLES), "particles");
    R_ParticlePoolReset();
    R_LoadParticleTextures();
}

void R_ParticlePoolReset() {
    particle_active_list = particle_free_list = nullptr;
    // Pushing at the front while walking backwards leaves the free list in array order, so the
    // first allocation takes element 0.
    for (auto particle = particle_pool.rbegin(); particle != particle_pool.rend(); ++particle) {
        particle->next = particle_free_list;
        particle_free_list = &*particle;
    }
}

Particle* R_ParticleAlloc() {
    Particle* particle = particle_free_list;
    if (!particle)
        return nullptr;
    // The free link has to be read before the next statement overwrites the whole particle, stale
    // prev included.
    particle_free_list = particle->next;
    *particle = {.next = particle_active_list};
    if (particle_active_list)
        particle_active_list->prev = particle;
    particle_active_list = particle;
    return particle;
}

Particle* R_ParticleRelease(Particle* particle) {
    if (!particle)
        return nullptr;
    Particle* const next = particle->next;
    // A column stays linked and only changes its type, so a second release, now of a puff, does
    // free it.
    if (particle->type == PT_COLUMN) {
        particle->type = PT_PUFF;
    } else if (particle->type != PT_STATIC) {
        (particle->prev ? particle->prev->next : particle_active_list) = next;
        if (next)
            next->prev = particle->prev;
        particle->next = particle_free_list;
        particle_free_list = particle;
    }
    return next;
}

int R_ContentsAt(Vec3 point) {
    return cl.world_model ? Mod_PointInLeaf(point, *cl.world_model).contents : CONTENTS_EMPTY;
}

bool R_IsLiquid(int contents) {
    return contents != CONTENTS_EMPTY && contents != CONTENTS_SOLID;
}

std::optional<ParticleHit> R_ParticleTrace(Vec3 start, Vec3 end) {
    if (!cl.world_model || start == end)
        return std::nullopt;
    // A particle may begin in solid and is not backed out of it: for that step, the hull is all open.
    Hull hull = cl.world_model->brush.hulls[0];
    // Only this local copy of the hull is changed. The trace still descends from the real root,
    // which is passed separately.
    const int root = std::exchange(hull.first_clip_node, CONTENTS_EMPTY);
    TraceResult trace;
    if (SV_RecursiveHullCheck(hull, root, 0, 1, start, end, trace))
        return std::nullopt;
    return ParticleHit{trace.end_pos, trace.plane_normal};
}
