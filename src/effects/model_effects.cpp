// The effects that a model shows wherever it is drawn.
#include "effects/entity_effects.h"
#include "effects/flares.h"
#include "effects/generators/recipe.h"
#include "effects/glow.h"
#include "platform/batch.h"
#include "resources/model.h"
#include "sound/sound.h"
#include "world/client_trace.h"
#include "world/cvars.h"
#include "world/scene.h"
#include "world/view.h"

namespace {

// Turns the effect flags of a model into particles, flares, beams, sounds and fading for the
// entity that shows it. R_ModelAutoEffects walks AUTO_EFFECTS and runs the function of each flag
// that the model has, so one model can have several effects at once. Most of the functions keep
// nothing between calls and simply emit afresh each time; Footsteps remembers its last frame in
// the entity, and FadeWithDistance sets the entity's own look.
constexpr float SPARK_LINE_LENGTH = 425, LASER_RANGE = 9096;
constexpr float CEILING_REACH = 33, FLOOR_REACH = 33;
constexpr int FOOTSTEP_FRAMES[] = {1, 4, 7, 10}, FOOTSTEP_CHANNEL = 3;
constexpr float GRASS_RANGE = 1200, GRASS_FADE_RANGE = 400;

// The size loses its fraction here, so callers may pass a random real number.
void Shine(Vec3 point, float size, int alpha, Rgb color) {
    Flare_AddColored(point, static_cast<int>(size), FlareType::Plain, alpha, color);
}

// A model's pitch turns the other way from a view's.
Vec3 Ahead(const ClientEntity& entity, float distance) {
    // Negating z alone corrects the pitch and leaves the heading as it is.
    return entity.origin + Scaled(Math_AnglesToVectors(entity.angles).forward, {distance, distance, -distance});
}

void Bonfire(ClientEntity& entity) {
    constexpr float SPARK_SPEED = 6;
    const Vec3 origin = entity.origin;
    R_FxTrailFire(entity);
    R_FxFlameSpark(origin + SpreadXY(9, Between(-10, 13)), SPARK_SPEED, 6 + Below(10));
    R_FxFlameSpark(origin + SpreadXYZ(6), SPARK_SPEED, 6 + Below(4));
    Flare_AddTextured(origin, 40, FlareType::Plain, 10, {199, 139, 139}, FireTexture());
    Shine(origin + Up(4), 60, 80, {150, 0, 0});
}

void MissileExhaust(ClientEntity& entity) {
    // The levels add up: above 1 there is smoke, and above 2 there are sparks as well.
    if (extra_fx.value > 1)
        R_FxTrailBlackSmoke(entity);
    if (extra_fx.value > 2)
        R_FxImpactSparks(entity.origin, Up(-1));
}

void Torch(ClientEntity& entity) {
    R_FxTrailFire(entity);
    if (Com_Chance(4, 250))
        R_FxTrailBlackSmokePuff(entity.origin + Up(4));
    if (Com_Chance(4, 400))
        R_FxImpactSparks(entity.origin, Up(4));
    Shine(entity.origin, 28, 90, {250, 0, 0});
    Shine(entity.origin + Up(10), 90, 50, {245, 210, 65});
}

void ThinBlueFlame(ClientEntity& entity) {
    // Skipping calls at random is what makes the flame thin; the MODELFX_BLUEFIRE entry starts the
    // same flame on every call.
    if (Flip())
        R_FxFlameBlue(entity, FlameSeat::Low);
}

void Geyser(ClientEntity& entity) {
    if (Flip())
        R_FxFogMaker(entity.origin);
    R_FxImpactSparks(entity.origin, Up(10));
}

void Crackle(ClientEntity& entity) {
    if (Com_Chance(4))
        R_FxBoltSpark(entity.origin);
}

void LaserBolt(ClientEntity& entity) {
    // The small pale core jitters around the bolt while the larger red glow stays centred on it.
    Shine(entity.origin + SpreadXYZ(2), 6, 90, {255, 100, 100});
    Shine(entity.origin, 18, 90, {250, 0, 0});
    R_FxFocusGlint(entity.origin);
    R_FxZingFlicker(entity.origin);
}

void SpikeTracer(ClientEntity& entity) {
    if (Com_Chance(5, 1000))
        R_FxSparkLine(entity.origin, Ahead(entity, SPARK_LINE_LENGTH));
}

void LightCeiling(Vec3 ceiling) {
    if (Com_Chance(2))
        R_FxImpactSparks(ceiling, {});
    // The flares hang 1, 6 and 16 units below the surface that was hit. Each higher level of
    // r_autofluor keeps the ones before it: a value of 3 gives all three flares, and the dynamic
    // light needs more than 3.
    Shine(ceiling - Up(1), Between(70, 90), 125, {100, 100, 255});
    if (r_autofluor.value > 1)
        Shine(ceiling - Up(6), Between(170, 290), 25, {120, 120, 225});
    if (r_autofluor.value > 2)
        Shine(ceiling - Up(16), Between(290, 400), 115, {250, 180, 105});
    if (r_autofluor.value > 3) {
        CL_NewDynamicLight(0) = {
            .origin = ceiling - Up(31), .radius = 300, .die_time = cl.time + 3, .decay = 200, .color = {1, 0.7f, 0.6f}};
    }
}

void FluorescentLamp(ClientEntity& entity) {
    constexpr Rgb TUBE_COLOR{200, 200, 240};
    if (!r_autofluor.IsOn())
        return;
    // A fraction of 1 means that the trace met nothing within CEILING_REACH, so a lamp that hangs
    // free lights no ceiling. The glow of the tube below does not depend on it.
    if (const TraceResult trace = Chase_WorldTrace(entity.origin, entity.origin + Up(CEILING_REACH));
        trace.fraction != 1)
        LightCeiling(trace.end_pos);
    if (r_autofluor.value > 1)
        Shine(entity.origin, Between(50, 100), 10, TUBE_COLOR);
    Shine(entity.origin, Between(100, 200), 5, TUBE_COLOR);
}

void FadeWithDistance(ClientEntity& entity) {
    // Full strength up to 800 units from the view, then a straight fade: 1000 units gives (1200 -
    // 1000) / 400 = 0.5, and 1200 gives 0, which hides the entity.
    const float alpha = (GRASS_RANGE - Length(entity.origin - view_origin)) / GRASS_FADE_RANGE;
    const bool shows = alpha > 0; // an alpha of 0 would read as opaque
    // Both fields are written on every call, so an entity that comes back into range shows again.
    // The 0.1 is just a stand-by value that is not 0, for LOOK_HIDDEN does the hiding.
    entity.alpha = shows ? std::min(alpha, 1.0f) : 0.1f;
    entity.effects3 = shows ? 0 : LOOK_HIDDEN;
}

void PlainLamp(ClientEntity& entity) {
    Shine(entity.origin, Between(70, 90), 95, {200, 200, 200});
}

void LaserBeam(ClientEntity& entity) {
    const Vec3 origin = entity.origin, impact = Chase_WorldTrace(origin, Ahead(entity, LASER_RANGE)).end_pos;
    // R_GlowShortStreak drops anything longer than 120 units, so this makes a streak just when the
    // beam is stopped close by.
    R_GlowShortStreak(origin, impact, 0.1f, 3, {255, 255, 1});

    const auto corner = [](Vec3 point, float alpha) {
        Batch_Color({0.7f, 0, 0, alpha});
        Batch_Vertex(point);
    };
    // An upright strip that fades from opaque at the origin to clear at the impact. The corners
    // must go round its edge in this order, or the quad would cross itself. Culling is off so that
    // it shows from both sides.
    Batch_Begin(Primitive::Quads, {.cull = false});
    corner(origin - Up(Between(2, 3)), 1);
    corner(impact, 0);
    corner(impact + Up(Between(2, 3)), 0);
    corner(origin + Up(Between(2, 3)), 1);
    Batch_End();
}

void Footsteps(ClientEntity& entity) {
    // The animation frames on which a foot comes down.
    const bool steps = std::count(std::begin(FOOTSTEP_FRAMES), std::end(FOOTSTEP_FRAMES), entity.frame) != 0;
    // A frame may be drawn many times, so its number is remembered and it sounds once; moving from
    // frame 4 to frame 7 sounds again. A trace fraction of 1 means no floor within reach, and then
    // nothing is remembered, so landing during the same frame can still sound.
    if (!steps || entity.frame == entity.last_footstep_frame ||
        Chase_WorldTrace(entity.origin, entity.origin - Up(FLOOR_REACH)).fraction == 1)
        return;
    S_PlaySoundAt(-1, FOOTSTEP_CHANNEL, S_RegisterSound("autofoot.wav"), entity.origin);
    entity.last_footstep_frame = entity.frame;
}

// Gives a generator that needs just a position the signature that the table asks for.
template <void (*Generator)(Vec3)>
void AtOrigin(ClientEntity& entity) {
    Generator(entity.origin);
}

// `run` is a plain function pointer, so a lambda in the table must not capture anything.
struct AutoEffect {
    ModelEffectCode code;
    void (*run)(ClientEntity& entity);
};

// In the order in which they run: those that share the entity's timer compete for it.
constexpr AutoEffect AUTO_EFFECTS[] = {
    {MODELFX_BOLT, R_FxTrailFire},
    {MODELFX_FIRE2, Bonfire},
    {MODELFX_MISSILE, MissileExhaust},
    {MODELFX_FIRELAMP, Torch},
    {MODELFX_BLUEFIRE2, ThinBlueFlame},
    {MODELFX_BLUEFIRE, [](ClientEntity& e) { R_FxFlameBlue(e, FlameSeat::Low); }},
    {MODELFX_DOWFIRE, R_FxFlameJet},
    {MODELFX_ENGINEFIRE2, R_FxFlameFall},
    {MODELFX_BIGFIRE, [](ClientEntity& e) { R_FxFlameBig(e, FlameSeat::Low); }},
    {MODELFX_FOGMAKER, Geyser},
    {MODELFX_FOGMAKERLITE, AtOrigin<R_FxFogMakerLite>},
    {MODELFX_WATERFALL, R_FxWaterfall},
    {MODELFX_SPARKSHOWER, [](ClientEntity& e) { R_FxImpactSparks(e.origin, Up(-1)); }},
    {MODELFX_ALIENBLOOD, AtOrigin<R_FxAlienBlood>},
    {MODELFX_BOLTFX, Crackle},
    {MODELFX_SUN, AtOrigin<R_FxFocusSpray>},
    {MODELFX_LASER, LaserBolt},
    {MODELFX_SPIKE, SpikeTracer},
    {MODELFX_LUX, FluorescentLamp},
    {MODELFX_GIB, AtOrigin<R_FxBubbleBlood>},
    {MODELFX_GRASS, FadeWithDistance},
    {MODELFX_LUX2, PlainLamp},
    {MODELFX_LASERBEAM, LaserBeam},
    {MODELFX_FOOTSOUND, Footsteps},
};

} // namespace

// The entity must have a model, since its flags are read for each entry.
void R_ModelAutoEffects(ClientEntity& entity) {
    for (const AutoEffect& effect : AUTO_EFFECTS) {
        if (entity.model->effect.Has(effect.code))
            effect.run(entity);
    }
}
