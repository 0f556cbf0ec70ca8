// Moves, fades and retires the billboard particles.
#include "effects/generators/recipe.h"
#include "resources/brush.h"
#include "world/client_state.h"
#include "world/cvars.h"

#include <algorithm>

namespace {

// Advances each live particle by the time since the last frame. R_ParticleThink moves it, then
// runs its colour mode, the bit rules and the exact rule of its type, and finally lets Survives
// test it against the world. Expiry does not remove a particle: StartDying turns it into PT_DYING,
// and it is released once Survives finds it faded, shrunk away or in a place where it cannot be.
// Rules express change as Rates, which Step scales by the frame time.
constexpr double DYING_SECONDS = 0.3, SHEET_FADE_SECONDS = 3;
constexpr float DYING_FADE = 0.4f, DARKENING = 0.999f, SHED_ALPHA_SHARE = 0.3f;
constexpr float ARRIVAL_GAP = 5, RESTING_SPEED_SQUARED = 0.03f;
constexpr int FLAME_TYPES = PT_FLAME | PT_FLAME_FAST;
// These end when they enter contents that are neither open air nor solid.
constexpr int DROWNING_TYPES = PT_SPARK | PT_SMOKE_PUFF | PT_EMBER | PT_SMOKE;

// Changes in a second. The lift is a share of gravity.
struct Rates {
    float alpha = 0, size = 0, lift = 0;
};

struct BitRule {
    int types;
    Rates rates;
};

// Each holds for a type with any of its bits.
constexpr BitRule BIT_RULES[] = {
    {PT_SINK | PT_FALL_FADE | PT_DRIFT, {.alpha = -128, .lift = -0.05f}},
    {PT_SPARK | PT_BLOOD, {.alpha = -128, .lift = -0.5f}},
    {PT_FADE_GROW | PT_SMOKE_PUFF | PT_FALL_FADE | PT_FADE | PT_EMBER, {.alpha = -256}},
    {FLAME_TYPES, {.alpha = -64}},
    {PT_FADE_GROW | PT_SMOKE_PUFF | PT_EMBER, {.size = 16}},
};

// The time that one update covers.
struct Step {
    float seconds;

    // A rate of -128 over 0.25 seconds takes 32 from the alpha. A negative lift pulls down: with
    // gravity at 800, -0.5 changes the vertical speed by -400 in a second.
    void Apply(Particle& particle, Rates rates) const {
        particle.alpha += rates.alpha * seconds;
        particle.size += rates.size * seconds;
        particle.velocity.z += rates.lift * sv_gravity.value * seconds;
    }
};

void StartDying(Particle& particle, Step step) {
    const auto& smoke = particle_textures.smoke;
    particle.type = PT_DYING;
    // Multiplying by DYING_FADE makes the alpha tiny but hardly ever 0. When this new time runs
    // out, StartDying comes again, and the small subtraction below then takes the alpha under 0,
    // which lets Survives retire the particle.
    particle.die = cl.time + DYING_SECONDS;
    step.Apply(particle, {.alpha = -8});
    // Swaps the first two smoke pictures; other textures stay.
    if (particle.texture == smoke[0])
        particle.texture = smoke[1];
    else if (particle.texture == smoke[1])
        particle.texture = smoke[0];
}

void Darken(Rgb& color) {
    // The cast drops the fraction, so a channel above 0 loses exactly 1 in each call: 200 becomes
    // 199.8 and then 199. The loss goes by calls, not by time.
    for (uint8_t* channel : {&color.r, &color.g, &color.b})
        *channel = static_cast<uint8_t>(*channel * DARKENING);
}

void Brighten(Particle& particle, Step step) {
    step.Apply(particle, {.alpha = -128, .size = 2});
    // The comparison adds 1 or 0, so a full channel stays at 255 instead of wrapping round to 0.
    for (uint8_t* channel : {&particle.color.r, &particle.color.g, &particle.color.b})
        *channel += *channel < UINT8_MAX;
}

void RunColorMode(Particle& particle, Step step) {
    const auto alpha_share = [&](float share) { return Com_TruncateToInt(particle.alpha * share); };
    switch (particle.color_mode) {
    case ColorMode::None: break;
    case ColorMode::DarkenSlowly:
        if (Flip())
            Darken(particle.color);
        break;
    case ColorMode::Darken: Darken(particle.color); break;
    // Falls through on purpose, so the rates add up to -160 alpha and 10 size in a second.
    case ColorMode::Billow: step.Apply(particle, {.alpha = -32, .size = 8}); [[fallthrough]];
    case ColorMode::Brighten: Brighten(particle, step); break;
    case ColorMode::ShedEmbers:
        // The particle fades first, so the embers take their share of the reduced alpha: 200 gives
        // 60.
        step.Apply(particle, {.alpha = -128, .size = 2});
        R_FxSpawnEmberSmoke(particle.origin, alpha_share(SHED_ALPHA_SHARE));
        break;
    case ColorMode::ShedBlood: R_FxSpawnBloodDrip(particle.origin, alpha_share(SHED_ALPHA_SHARE)); break;
    case ColorMode::ShedGreenDrops: R_FxSpawnGreenDrop(particle.origin); break;
    case ColorMode::ShedBlueSparks: R_FxSpawnBlueSpark(particle.origin); break;
    case ColorMode::ShedWhiteSparks:
        step.Apply(particle, {.alpha = -8, .size = 8});
        R_FxSpawnWhiteSpark(particle.origin, Either(100, alpha_share(1)));
        break;
    case ColorMode::Zing: particle.texture = ZingTexture(); break;
    }
}

// The cycle's first and last pictures stay as they are.
void AnimateFire(Particle& particle) {
    const auto& cycle = particle_textures.fcycle;
    // The search covers the second to the fifth of six pictures, so `at[1]` always exists. A
    // particle moves on by one picture at a time and stops at the sixth.
    if (const auto at = std::find(cycle.begin() + 1, cycle.end() - 1, particle.texture); at != cycle.end() - 1)
        particle.texture = at[1];
    else if (particle.texture == DotTexture())
        particle.texture = FireTexture();
    else if (particle.texture == particle_textures.flama && Flip())
        particle.texture = DotTexture();
}

// When the particle's next turn is due, it keeps a share of its sideways speed and gets a push of up to `reach`.
bool TurnIfDue(Particle& particle, int reach = 16, float kept = 0) {
    if (particle.next_think >= cl.time)
        return false;
    // The random wait keeps particles that were made together from turning together.
    particle.next_think = cl.time + Bits(3) * 0.1;
    // The vertical speed is kept whole. With the default share of 0, the push replaces the
    // sideways speed entirely.
    particle.velocity = Scaled(particle.velocity, {kept, kept, 1}) + JitterXY(reach);
    return true;
}

void RunSteam(Particle& particle, Step step) {
    constexpr Vec3 DRAUGHT{1, 1, 0};
    // The rates apply just in an update where a turn falls due, and for that update's time alone,
    // so steam changes in small jumps.
    if (TurnIfDue(particle, 4, 0.5f)) {
        particle.velocity += DRAUGHT;
        step.Apply(particle, {.alpha = -128, .size = 128, .lift = 0.005f});
    }
}

void RunColumn(Particle& particle, Step step) {
    if (TurnIfDue(particle)) {
        step.Apply(particle, {.alpha = -32, .size = 16});
        particle.alpha = std::max(particle.alpha, 0.0f);
        // The turn has just replaced the sideways speed, so this lean towards +y does not build up
        // from turn to turn.
        particle.velocity.y += Bits(7);
    }
}

void RunSheet(Particle& particle, Step step, float growth, float frames_to_last) {
    step.Apply(particle, {.alpha = 2, .size = growth});
    // A sheet lasts for a random number of updates, about `frames_to_last` on average. In its last
    // 3 seconds a coin flip in each update ends it much sooner. As PT_PUFF it then fades and grows
    // from the next update on.
    if (Com_Chance(1, frames_to_last) || (cl.time + SHEET_FADE_SECONDS > particle.die && Flip()))
        particle.type = PT_PUFF;
}

void RunBitRules(Particle& particle, Step step) {
    // The rules add up: PT_FALL_FADE matches the first and the third, and so loses 384 alpha in a
    // second.
    for (const BitRule& rule : BIT_RULES) {
        if (particle.type & rule.types)
            step.Apply(particle, rule.rates);
    }
    if (particle.type & FLAME_TYPES && Com_Chance(5))
        AnimateFire(particle);
}

void RunExactRule(Particle& particle, Step step) {
    // Here the type is compared as a whole, so one that combines bits gets just what the bit rules
    // gave it, unless a case names that very value.
    switch (particle.type) {
    case PT_BUBBLE:
        particle.velocity = JitterXY(8, 64 + Bits(31));
        if (Com_Chance(4))
            R_FxBubbleSingle(particle.origin);
        break;
    case PT_SPARK: step.Apply(particle, {.size = -2}); break;
    case PT_WANDER: TurnIfDue(particle); break;
    // Drops the sideways speed and forces the fall: a vertical speed of -100 becomes -110, and 50
    // becomes -60. The 10 is added in each update, whatever its length.
    case PT_RAIN: particle.velocity = Up(-std::abs(particle.velocity.z) - 10); break;
    case PT_FLAME: step.Apply(particle, {.size = -2, .lift = 0.02f}); break;
    case PT_FLAME_FAST: step.Apply(particle, {.size = -4, .lift = 0.05f}); break;
    case PT_SMOKE:
        if (TurnIfDue(particle))
            step.Apply(particle, {.alpha = -256, .lift = 0.05f});
        break;
    case PT_PUFF: step.Apply(particle, {.alpha = -128, .size = 4}); break;
    case PT_RING: step.Apply(particle, {.alpha = -64, .size = 128}); break;
    case PT_STEAM: RunSteam(particle, step); break;
    case PT_COLUMN: RunColumn(particle, step); break;
    // Goes by updates, not by time: 255 becomes 102 and then about 41.
    case PT_DYING: particle.alpha *= DYING_FADE; break;
    case PT_SHEET: RunSheet(particle, step, 4, 32); break;
    case PT_SHEET_SLOW: RunSheet(particle, step, 2, 256); break;
    case PT_ATTRACTED:
        step.Apply(particle, {.alpha = -16});
        // `end` is the place that the particle is drawn to; once near it, the particle fades out
        // quickly.
        if (R_TrailGap(particle.origin, particle.end) < ARRIVAL_GAP)
            particle.type = PT_DYING;
        break;
    default: break;
    }
}

void Bounce(Particle& particle, Vec3 old_origin) {
    const std::optional<ParticleHit> hit = R_ParticleTrace(old_origin, particle.origin);
    if (!hit)
        return;
    particle.origin = hit->point;
    // Takes away `bounce` times the speed into the surface. A fall of 100 onto a floor with a
    // bounce of 1.5 becomes a rise of 50; a bounce of 1 would just slide along.
    particle.velocity -= hit->normal * (particle.bounce * Dot(particle.velocity, hit->normal));
    // Slower than about 0.17 units a second counts as at rest. Clearing the bounce also spares
    // later updates the trace.
    if (Dot(particle.velocity, particle.velocity) < RESTING_SPEED_SQUARED) {
        particle.velocity = {};
        particle.bounce = 0;
    }
}

// Meets the world, and tells whether the particle lives on.
bool Survives(Particle& particle, Vec3 old_origin) {
    if (particle.alpha <= 0 || particle.size <= 0)
        return false;
    // Stored because R_ParticleRender uses it to choose the pass in which the particle is drawn.
    particle.contents = R_ContentsAt(particle.origin);
    if (particle.contents == CONTENTS_SKY)
        return false;
    if (particle.bounce != 0)
        Bounce(particle, old_origin);

    // A particle that still bounces may be in solid here, since Bounce has put it back at the
    // surface.
    if (particle.contents == CONTENTS_SOLID && particle.bounce == 0) {
        if (particle.type == PT_RAIN)
            R_FxDustPuff(particle.origin);
        return false;
    }
    if (particle.contents == CONTENTS_EMPTY)
        return !(particle.type & PT_BUBBLE);
    // Bubbles end in open air, and the drowning types in liquid.
    return particle.contents == CONTENTS_SOLID || !(particle.type & DROWNING_TYPES);
}

} // namespace

void R_ParticleThink() {
    // With no time passed, as in a pause, nothing moves, and the rules that go by updates must not
    // run either.
    if (cl.time == cl.old_time)
        return;
    const Step step{static_cast<float>(cl.time - cl.old_time)};

    // What is spawned on the way goes to the front of the list, and so waits for the next frame.
    for (Particle* particle = particle_active_list; particle;) {
        if (particle->die < cl.time)
            StartDying(*particle, step);
        // Bounce needs the place before the move, to trace the path between the two.
        const Vec3 old_origin = particle->origin;
        particle->origin += particle->velocity * step.seconds;
        RunColorMode(*particle, step);
        RunBitRules(*particle, step);
        RunExactRule(*particle, step);
        // A released particle must not be touched again, so R_ParticleRelease itself supplies the
        // next one.
        particle = Survives(*particle, old_origin) ? particle->next : R_ParticleRelease(particle);
    }
}
