// Reads the server's one-shot events, and sets off their particles, lights and sounds.
#include "effects/temp_entities.h"

#include "core/console.h"
#include "core/error.h"
#include "effects/beams.h"
#include "effects/dice.h"
#include "effects/emitters.h"
#include "effects/flares.h"
#include "effects/generators.h"
#include "effects/glow.h"
#include "resources/model.h"
#include "sound/sound.h"
#include "world/cvars.h"
#include "world/scene.h"

namespace {

// Decodes the server's effect messages and turns them into particles, glows, flares, lights and
// sounds. CL_ParseTEnt reads a type byte and picks a case: the simple ones read a point and hand
// it to a function, while longer payloads are read by the Read helpers. They all draw on one
// message stream, so a case must consume exactly its own fields, in order, or the next read starts
// in the wrong place. CL_PrecacheTempEntityAssets registers the sounds and bolt models ahead of
// play, and CL_ClearEffects drops what an earlier level left behind.
constexpr const char* BOLT_MODELS[] = {"progs/bolt.mdl", "progs/bolt2.mdl", "progs/bolt3.mdl"};
constexpr const char *GREEN_HIT_SOUND = "wizard/hit.wav", *FIRE_HIT_SOUND = "hknight/hit.wav";
constexpr const char *TINK_SOUND = "weapons/tink1.wav", *BLAST_SOUND = "weapons/r_exp3.wav";
// The third sound is listed twice, which gives it two of the four entries that OneOf picks from.
constexpr const char* RICOCHET_SOUNDS[] = {"weapons/ric1.wav", "weapons/ric2.wav", "weapons/ric3.wav",
                                           "weapons/ric3.wav"};

// Played by the sky, by landings and by footsteps.
constexpr const char* HELD_SOUNDS[] = {"weapons/lhit.wav", "weapons/lstart.wav", "ambience/thunder1.wav",
                                       "demon/dland2.wav", "autofoot.wav"};

// Spray directions arrive as whole sixteenths, so a byte of 24 becomes 1.5.
constexpr float SPRAY_DIRECTION_UNIT = 1.0f / 16;
constexpr Vec3 BLAST_TINT{115, 126, 212};
constexpr float BLAST_DEBRIS_LEVEL = 5; // above this extra_fx, a blast throws debris

// How the light of an explosion looks and lasts. The seconds count from the moment of the blast,
// and a flash written with three numbers gets the default light color.
struct Flash {
    float radius, seconds, decay;
    Vec3 color = DEFAULT_LIGHT_COLOR;
};

void Play(const char* sound, Vec3 point) {
    S_PlaySoundAt(-1, 0, S_RegisterSound(sound), point);
}

// The light and the noise of an explosion.
void Detonate(Vec3 point, Flash flash) {
    // The light stores an absolute time of death, so the duration is added to the client's clock:
    // 0.5 seconds at time 20 gives 20.5.
    CL_NewDynamicLight(0) = {.origin = point,
                             .radius = flash.radius,
                             .die_time = cl.time + flash.seconds,
                             .decay = flash.decay,
                             .color = flash.color};
    Play(BLAST_SOUND, point);
}

// Reads the point once and shares it between the generator and the light, so a new explosion whose
// payload is a single point needs only a generator and a Flash.
void ReadBlast(void (*generator)(Vec3), Flash flash) {
    const Vec3 point = InMsg_Point();
    generator(point);
    Detonate(point, flash);
}

void SpikeHit(Vec3 point) {
    CL_AddAfterglow(point, EmitterKind::Sparks);
    R_GlowBurst(point, 3, 100, 1, GlowKind::Spark);
    R_FxImpactSpike(point, {});
    // The flash and the debris are rolled separately, so one hit may show both, either or neither.
    if (Com_Chance(10))
        R_FxFocusFlash(point);
    if (Com_Chance(4))
        R_FxImpactDebris(point);
    CL_PlayRicochet(point);
}

// Heavier than SpikeHit: the focus flash comes with every hit, and the glow burst is given 32
// where that one is given 3.
void SuperSpikeHit(Vec3 point) {
    R_FxImpactSpike(point, {});
    R_FxFocusFlash(point);
    CL_AddAfterglow(point, EmitterKind::Sparks);
    R_GlowBurst(point, 32, 100, 1, GlowKind::Spark);
    if (Com_Chance(5))
        R_FxFocusBurst(point);
    CL_PlayRicochet(point);
}

// Unlike the spike hits, this plays no sound and leaves no afterglow.
void BulletHit(Vec3 point) {
    R_FxImpactSparks(point, {});
    if (Com_Chance(5))
        R_GlowBurst(point, 4, 100, 1, GlowKind::Spark);
    if (Com_Chance(4))
        R_FxFocusFlash(point);
}

void MonsterHit(Vec3 point, int color, int count, const char* sound) {
    R_FxImpactSpray(point, {}, color, count);
    Play(sound, point);
}

void Blast(Vec3 point) {
    R_GlowExplosion(point);
    cl.punch_angle[PITCH] += 1;
    // The color is replaced but the percentage is added to, so blasts in quick succession deepen
    // the tint: two of them add 20. The kick to the view angle builds up in the same way.
    cl.color_shifts[CSHIFT_BONUS].color = BLAST_TINT;
    cl.color_shifts[CSHIFT_BONUS].percent += 10;
    CL_AddAfterglow(point, EmitterKind::Sparks);
    if (extra_fx.value > BLAST_DEBRIS_LEVEL)
        R_FxBlastSmall2(point);
    R_FxBlastSmoke(point);
    R_FxBlastSparks(point);
    Detonate(point, {500, 0.5f, 200});
    for (int spark = 0; spark < 12; spark++)
        R_FxFlameSpark(point, 28, Between(3, 12));
    Flare_AddWhite(point, 300, FlareType::Plain, 64);
}

void TeleportBurst(Vec3 point) {
    R_FxSplashTeleport(point);
    Flare_AddWhite(point, 2000, FlareType::Plain, 100);
    CL_AddAfterglow(point, EmitterKind::Arcs);
}

void ReadColorBlast() {
    const Vec3 point = InMsg_Point();
    // Declarators in one statement are initialized from left to right, so the first color is the
    // earlier byte. Two reads placed directly in the call's argument list would have no guaranteed
    // order.
    const int first_color = InMsg_Byte(), color_count = InMsg_Byte();
    R_FxBlastColor(point, first_color, color_count);
    Detonate(point, {300, 0.5f, 300});
}

void ReadBeamOf(std::string_view model_name) {
    // The result is dereferenced without a check because a required model that is missing raises a
    // Host_Error instead of coming back as null.
    CL_ReadBeam(*Mod_LoadForServer(model_name, Need::Required));
}

void ReadWeather(void (*generator)(Vec3 mins, Vec3 maxs, int count)) {
    const Vec3 mins = InMsg_Point(), maxs = InMsg_Point();
    // The count can be read inside the call because it is the only read there, and both corners
    // have been taken from the message by then.
    generator(mins, maxs, InMsg_Short());
}

void ReadSpiral(void (*generator)(Vec3 start, Vec3 end, Vec3 angles)) {
    const Vec3 start = InMsg_Point(), end = InMsg_Point();
    generator(start, end, InMsg_Point());
}

void ReadCustomEffect() {
    // Initializers in braces are evaluated in the order written, so this list is also the order of
    // the fields in the message. Designators must follow the order of the struct's members, which
    // ties that declaration to the message format too.
    R_FxCustom({.origin = InMsg_Point(),
                .color = InMsg_Point(),
                .velocity = InMsg_Point(),
                .count = InMsg_Byte(),
                .texture = InMsg_Byte(),
                .bounce = InMsg_Byte(),
                .size = InMsg_Byte(),
                .life = InMsg_Byte(),
                .type = InMsg_Byte()});
}

void ReadParticleBlast() {
    const Vec3 point = InMsg_Point(), velocity = InMsg_Point(), color = InMsg_Point();
    const int count = InMsg_Byte(), spread = InMsg_Byte();
    R_FxBlastParticles(point, velocity, count, color, spread);
}

} // namespace

void CL_PrecacheTempEntityAssets() {
    for (const char* name : {GREEN_HIT_SOUND, FIRE_HIT_SOUND, TINK_SOUND, BLAST_SOUND})
        S_RegisterSound(name);
    for (const char* name : RICOCHET_SOUNDS)
        S_RegisterSound(name);
    for (const char* name : HELD_SOUNDS)
        S_RegisterSound(name);
    for (const char* name : BOLT_MODELS)
        Mod_LoadByName(name, Need::Required);
}

void CL_ParseTEnt() {
    const int type = InMsg_Byte();
    switch (type) {
    case TE_SPIKEHIT: SpikeHit(InMsg_Point()); break;
    case TE_SUPERSPIKEHIT: SuperSpikeHit(InMsg_Point()); break;
    case TE_BULLETHIT: BulletHit(InMsg_Point()); break;
    case TE_WIZARDHIT: MonsterHit(InMsg_Point(), SPRAY_GREEN, 30, GREEN_HIT_SOUND); break;
    case TE_KNIGHTHIT: MonsterHit(InMsg_Point(), SPRAY_FIRE, 20, FIRE_HIT_SOUND); break;
    case TE_HITSOUND: Play(GREEN_HIT_SOUND, InMsg_Point()); break;

    case TE_BLAST: Blast(InMsg_Point()); break;
    // The only explosion here that gives its light a color of its own.
    case TE_TARBLAST: ReadBlast(R_FxBlastTar, {300, 0.5f, 300, {1, 0, 1}}); break;
    case TE_EXPLOSIONSMALL: ReadBlast(R_FxBlastSmall, {20, 0.1f, 100}); break;
    case TE_EXPLOSIONSMALL2: ReadBlast(R_FxBlastSmall2, {80, 0.1f, 200}); break;
    case TE_EXPLOSIONSMALL3: ReadBlast(R_FxBlastSmall3, {280, 0.3f, 200}); break;
    case TE_ALIENEXPLOSION: ReadBlast(R_FxBlastAlien, {80, 0.1f, 200}); break;
    case TE_COLORBLAST: ReadColorBlast(); break;

    case TE_BOLT1: ReadBeamOf(BOLT_MODELS[0]); break;
    case TE_BOLT2: ReadBeamOf(BOLT_MODELS[1]); break;
    case TE_BOLT3: ReadBeamOf(BOLT_MODELS[2]); break;
    case TE_BEAMMODEL: ReadBeamOf("progs/beam.mdl"); break;
    case TE_LIGHTNING4: ReadBeamOf("progs/star2.mdl"); break;
    case TE_LIGHTNINGX: CL_ReadNamedBeam(); break;
    case TE_RAILSPIRAL: ReadSpiral(R_FxLineRailSpiral); break;
    case TE_TRAILS: ReadSpiral(R_FxLineFlameStream); break;

    case TE_LAVABURST: R_FxSplashLava(InMsg_Point()); break;
    case TE_TELEPORTBURST: TeleportBurst(InMsg_Point()); break;
    case TE_IMPLOSIONFX: R_FxBlastImplode(InMsg_Point()); break;
    case TE_STATICFOG: R_FxFogBank(InMsg_Point()); break;
    case TE_SNOW: ReadWeather(R_FxFallSnow); break;
    case TE_RAIN: ReadWeather(R_FxFallRain); break;
    case TE_CUSTOMFX: ReadCustomEffect(); break;
    case TE_PARTICLEBLAST: ReadParticleBlast(); break;
    case TE_STATICFX: CL_ReadStaticFX(); break;
    // The length of an unknown event's payload is unknown as well, so the rest of the message
    // could not be read from the right place.
    default: Host_Error("CL_ParseTEnt: bad type");
    }
    Con_DevWrite("As arrived data..value %d, Ok TENT\n", type);
}

void R_ReadParticleMessage() {
    const Vec3 origin = InMsg_Point();
    const Vec3 direction = EachAxis([] { return static_cast<float>(InMsg_Char()) * SPRAY_DIRECTION_UNIT; });
    // The message carries the count before the color, while R_FxImpactSpray takes them the other
    // way round.
    const int count = InMsg_Byte(), color = InMsg_Byte();
    R_FxImpactSpray(origin, direction, color, count);
}

void CL_PlayRicochet(Vec3 point) {
    Play(Com_Chance(4, 5) ? TINK_SOUND : OneOf(RICOCHET_SOUNDS), point);
}

void CL_ClearEffects() {
    CL_ClearBeams();
    CL_ClearStaticFX();
    Flare_ClearAll();
}
