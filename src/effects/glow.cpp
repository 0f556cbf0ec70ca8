// The pool of glow particles, their motion and their drawing.
#include "effects/glow.h"

#include "core/console.h"
#include "core/memory/hunk.h"
#include "effects/dice.h"
#include "effects/fan.h"
#include "effects/particles.h"
#include "world/client_state.h"
#include "world/cvars.h"

namespace {

// Keeps every glow particle on exactly one linked list: the free list or the list of its kind.
// R_GlowPoolInit must run first; after that R_GlowAlloc and R_GlowThink only relink particles and
// allocate no memory. Each frame in which time has passed, R_GlowThink returns the dead to the
// free list and moves the rest, and then R_GlowDraw draws what is left. What sets the kinds apart
// is mostly data in KIND_RULES.
constexpr int DEFAULT_GLOWS = 8192, MIN_GLOWS = 1024, GLOW_SIDES = 7;
constexpr float TIME_SCALE = 1.5f, GRAVITY_SCALE = 9.8f / 800, RESTING_SPEED = 0.2f;
constexpr float MAX_GLOW_SIZE = 150, MAX_STREAK_SIZE = 200;

// Read by nothing, but known to configuration files.
cvar r_particles{"r_particles", "1", CVAR_ARCHIVE};
cvar gl_trail{"gl_trail", "1"};
cvar r_particle_dist{"r_particle_dist", "20"};

struct KindRules {
    GlowKind kind;
    float weight = 0;  // in gravities
    float rebound = 0; // as a billboard particle's bounce
    bool settles = false;
    float fade = 1; // the alpha lost over a life
    Vec3 rim_color;
    float rim_share = 0; // of the middle's colour
    float rim_lag = 0;   // seconds of motion by which the rim trails
};

// Thinking and drawing walk this table, so a kind is moved and recycled only through its row, and
// a second row would advance it twice.
constexpr KindRules KIND_RULES[NUM_GLOW_KINDS] = {
    {.kind = GlowKind::Smoke},
    {.kind = GlowKind::Blood, .weight = 0.25f, .rebound = 0.1f, .settles = true, .rim_color = {0.25f, 0, 0}},
    {.kind = GlowKind::Fire, .rebound = 2, .fade = 0.8f, .rim_color = {0.25f, 0, 0}},
    {.kind = GlowKind::Spark, .weight = 8, .rebound = 1.5f, .rim_share = 0.5f, .rim_lag = 0.25f},
    {.kind = GlowKind::Chunk, .weight = 8, .rebound = 1.3f, .rim_share = 0.5f},
    {.kind = GlowKind::Streak, .weight = 0.25f, .rebound = 0.1f, .settles = true},
};

std::span<GlowParticle> glow_pool;
std::array<GlowParticle*, NUM_GLOW_KINDS> glow_lists{};
GlowParticle* glow_free_list = nullptr;

GlowParticle*& ListOf(GlowKind kind) {
    return glow_lists[static_cast<size_t>(kind)];
}

// `from` may be a list's head or the link inside any particle, so this also unlinks from the
// middle. It must not be null, and it has to be moved on before `next` is overwritten, since that
// holds the rest of the old list.
void MoveHead(GlowParticle*& from, GlowParticle*& to) {
    GlowParticle* const particle = from;
    from = particle->next;
    particle->next = to;
    to = particle;
}

// Moves one of the particle's points by its velocity, and bounces it off the world.
void Fly(GlowParticle& particle, Vec3& point, const KindRules& rules, float seconds, float fall) {
    const Vec3 start = point;
    point += particle.velocity * seconds;
    particle.velocity.z -= fall;
    if (const std::optional<ParticleHit> hit = R_GlowTrace(start, point)) {
        point = hit->point;
        // On a floor, a fall of -100 with a rebound of 1.5 becomes -100 + 150 = 50. A rebound of 1
        // would just cancel the fall, and 2 would mirror it in full.
        particle.velocity -= hit->normal * (rules.rebound * Dot(particle.velocity, hit->normal));
        particle.stopped |= rules.settles && Length(particle.velocity) < RESTING_SPEED;
    }
}

void Waft(GlowParticle& particle, float seconds) {
    const Vec3 start = particle.origin;
    particle.origin += (particle.velocity + (BitsXYZ(3) - Splat(1.5f)) / 16) * seconds;
    particle.size += particle.alpha / 16;
    // Smoke that meets the world is marked dead here and recycled by the next R_GlowThink, which
    // tests for death before Advance can divide by this time.
    if (R_GlowTrace(start, particle.origin))
        particle.die_time = 0;
}

void Advance(GlowParticle& particle, const KindRules& rules, float seconds) {
    // The age runs from 0 to 1. Fire that started at 10 and dies at 14 has an age of 0.25 at 11,
    // and so an alpha of 1 - 0.8 * 0.25 = 0.8.
    const double age = (cl.time - particle.start_time) / (particle.die_time - particle.start_time);
    particle.alpha = 1 - rules.fade * static_cast<float>(age);

    const float fall = rules.weight * seconds * GRAVITY_SCALE * sv_gravity.value;
    if (rules.kind == GlowKind::Smoke) {
        Waft(particle, seconds);
    } else if (rules.kind == GlowKind::Streak) {
        Fly(particle, particle.origin, rules, seconds, fall);
        // Both ends share one velocity, so the tail passes no fall; otherwise gravity would count
        // twice. It moves second, with whatever the bounce of the head has made of that velocity.
        Fly(particle, particle.tail, rules, seconds, 0);
    } else if (!particle.stopped) {
        Fly(particle, particle.origin, rules, seconds, fall);
    }
}

bool IsDead(const GlowParticle& particle, GlowKind kind) {
    // Other kinds also die when their size leaves the range, and the negated test catches a size
    // that is not a number. A streak's size is only reported.
    if (kind != GlowKind::Streak)
        return particle.die_time <= cl.time || !(particle.size > 0 && particle.size <= MAX_GLOW_SIZE);
    if (particle.size < 0 || particle.size > MAX_STREAK_SIZE)
        Con_Write("bad particle %d\n", Com_TruncateToInt(particle.size));
    return particle.die_time <= cl.time;
}

void DrawKind(const Fan<GLOW_SIDES>& fan, const KindRules& rules) {
    const bool is_chunk = rules.kind == GlowKind::Chunk;
    const DrawState state{
        .blend = is_chunk ? BLEND_ALPHA : BLEND_ADD, .depth_write = false, .fog = false, .cull = false};
    for (const GlowParticle* particle = ListOf(rules.kind); particle; particle = particle->next) {
        // The colour is multiplied by alpha, so the middle darkens as it fades. With a rim_lag of
        // 0.25, a spark at speed 100 has its rim centred 25 units behind.
        const Vec3 hub = particle->color * particle->alpha, rim = rules.rim_color + hub * rules.rim_share;
        fan.Draw(state, particle->origin, {hub.x, hub.y, hub.z, particle->alpha},
                 particle->origin - particle->velocity * rules.rim_lag, is_chunk ? 1 : particle->size,
                 {rim.x, rim.y, rim.z, 0});
    }
}

} // namespace

void R_GlowPoolInit() {
    const int count = std::max(R_RequestedParticleCount().value_or(DEFAULT_GLOWS), MIN_GLOWS);
    glow_pool = Hunk_AllocArray<GlowParticle>(count, "particles-all");
    R_GlowPoolReset();
    Cvar_RegisterVariables({&r_particles, &gl_trail, &r_particle_dist});
}

void R_GlowPoolReset() {
    glow_lists = {};
    glow_free_list = nullptr;
    // Pushing from the back leaves the first particle of the pool at the head of the free list.
    // Live particles are simply dropped from their lists.
    for (auto particle = glow_pool.rbegin(); particle != glow_pool.rend(); ++particle) {
        particle->next = glow_free_list;
        glow_free_list = &*particle;
    }
}

GlowParticle* R_GlowAlloc(GlowKind kind) {
    if (!glow_free_list)
        return nullptr;
    GlowParticle*& list = ListOf(kind);
    // The particle is now the head of its kind's list. The assignment wipes what its last life
    // left, but must keep `next`, or the rest of that list would be lost. The caller fills in the
    // other fields before the next R_GlowThink.
    MoveHead(glow_free_list, list);
    *list = {.next = list->next};
    return list;
}

const GlowParticle* R_GlowList(GlowKind kind) {
    return ListOf(kind);
}

std::optional<ParticleHit> R_GlowTrace(Vec3 start, Vec3 end) {
    // With gl_particledumb on nothing is ever hit, so particles pass through walls and smoke does
    // not die on them.
    return gl_particledumb.IsOn() ? std::nullopt : R_ParticleTrace(start, end);
}

void R_GlowFrame() {
    if (cl.time != cl.old_time)
        R_GlowThink();
    R_GlowDraw();
}

void R_GlowThink() {
    const float seconds = static_cast<float>(cl.time - cl.old_time) * TIME_SCALE;
    for (const KindRules& rules : KIND_RULES) {
        // `link` points at the pointer that leads to the current particle. Removing one already
        // puts its successor there, so only the other branch steps on; stepping in both would skip
        // a particle.
        for (GlowParticle** link = &ListOf(rules.kind); *link;) {
            if (IsDead(**link, rules.kind)) {
                MoveHead(*link, glow_free_list);
            } else {
                Advance(**link, rules, seconds);
                link = &(*link)->next;
            }
        }
    }
}

void R_GlowDraw() {
    const Fan<GLOW_SIDES> fan;
    for (const KindRules& rules : KIND_RULES) {
        if (rules.kind != GlowKind::Streak)
            DrawKind(fan, rules);
    }
}
