// The table of timed emitters.
#include "effects/emitters.h"

#include "core/console.h"
#include "core/error.h"
#include "effects/dice.h"
#include "effects/generators.h"
#include "effects/glow.h"
#include "world/client_state.h"
#include "world/cvars.h"

namespace {

// Keeps a fixed table of effects that repeat at a point until their life is over. Server messages,
// afterglows and hell emitters all enter through CL_AddStaticFX, which fills the first inactive
// slot. CL_RunStaticFX shows each active entry through Run, then lets Age decide whether it keeps
// its slot. The random kinds roll their chances on every run, so how often they show depends on
// the frame rate.
constexpr int MAX_STATIC_FX = 340, STATIC_FX_VERSION = 1;
constexpr int OWN_EMITTER_SECONDS = 43; // of those that the client adds by itself
constexpr float MIN_INTENSITY = 0.1f, FADE_PER_FRAME = 0.1f;

struct StaticFX {
    bool active = false;
    EmitterKind kind{};
    EmitterLife life{};
    float intensity = 0;
    double end_time = 0;
    Vec3 origin;
};

std::array<StaticFX, MAX_STATIC_FX> static_fx;

// The three rolls are independent, so one call may show none or several: about 18, 1 and 0.2 times
// in 100.
void Flicker(Vec3 origin) {
    if (Com_Chance(20, 109))
        R_FxZingFlicker(origin);
    if (Com_Chance(10, 999))
        R_FxFocusFlash(origin);
    if (Com_Chance(2, 1000))
        R_GlowPaleBlobs(origin);
}

void ThrowArcs(Vec3 origin, float intensity) {
    for (int arc = 0; arc < 3; arc++) {
        // The reach is rolled first, then an offset within it for every axis. At intensity 0.5 the
        // reach is a whole number from 10 to 50.
        const Vec3 target = origin + SpreadXYZ(std::trunc(Between(10, intensity * 100)));
        R_FxZingArc(origin, target);
        if (Com_Chance(2))
            CL_ZingArcLine(origin, target);
    }
}

void Run(const StaticFX& emitter) {
    // A kind that matches no case shows nothing, but its emitter still ages and holds its slot.
    switch (emitter.kind) {
    case EmitterKind::FlameBurst: R_FxFlameBurst(emitter.origin, emitter.intensity); break;
    case EmitterKind::FlameBurstBig: R_FxFlameBurstBig(emitter.origin, emitter.intensity); break;
    case EmitterKind::ShockRings: R_FxRingShock(emitter.origin, emitter.intensity); break;
    case EmitterKind::Ring: R_FxRingSprite(emitter.origin, emitter.intensity); break;
    case EmitterKind::SmokeColumn: R_FxSmokeColumn(emitter.origin, emitter.intensity); break;
    case EmitterKind::Blasts:
        if (Flip())
            R_FxBlastSmoke(emitter.origin);
        break;
    case EmitterKind::Flicker: Flicker(emitter.origin); break;
    case EmitterKind::Sparks:
        if (Com_Chance(20, 999))
            R_FxImpactSparks(emitter.origin, {});
        break;
    case EmitterKind::Arcs: ThrowArcs(emitter.origin, emitter.intensity); break;
    }
}

// Tells whether the emitter lives on.
bool Age(StaticFX& emitter) {
    switch (emitter.life) {
    case EmitterLife::UntilEnd: return cl.time <= emitter.end_time;
    case EmitterLife::Decaying:
        // The loss per frame is the intensity divided by the seconds to the end time, and 0.001
        // prevents a division by zero. With 43 seconds to go an intensity of 1 loses 1/43 in a
        // frame, so it drops below MIN_INTENSITY within about a hundred frames, not at the end
        // time.
        emitter.intensity -= emitter.intensity / static_cast<float>(std::abs(cl.time - emitter.end_time) + 0.001);
        return emitter.intensity >= MIN_INTENSITY;
    // Counts frames and ignores the end time: an intensity of 1 lasts about ten frames.
    case EmitterLife::Fading: emitter.intensity -= FADE_PER_FRAME; return emitter.intensity >= MIN_INTENSITY;
    case EmitterLife::OneFrame: return false;
    // WholeLevel ends up here, as does any unknown life from a message; such an emitter stays
    // until CL_ClearStaticFX.
    default: return true;
    }
}

} // namespace

void CL_AddStaticFX(Vec3 origin, EmitterKind kind, EmitterLife life, int seconds, float intensity) {
    const auto slot = std::find_if(static_fx.begin(), static_fx.end(), [](const StaticFX& fx) { return !fx.active; });
    // A full table drops the new emitter and leaves the running ones alone.
    if (slot == static_fx.end())
        return Con_Write("OVERFLOW: PRJ flood\n");
    *slot = {true, kind, life, intensity, cl.time + seconds, origin};
}

void CL_AddAfterglow(Vec3 point, EmitterKind kind) {
    if (extra_fx.IsOn())
        CL_AddStaticFX(point, kind, EmitterLife::Decaying, OWN_EMITTER_SECONDS, 1);
}

void CL_AddHellEmitters(Vec3 point) {
    Con_Write("more hell..\n");
    // Both emitters burn at the same point, so the flames are doubled until the timed one ends
    // after 43 seconds.
    for (EmitterLife life : {EmitterLife::WholeLevel, EmitterLife::UntilEnd})
        CL_AddStaticFX(point, EmitterKind::FlameBurst, life, OWN_EMITTER_SECONDS, 1);
}

void CL_ReadStaticFX() {
    if (const int version = InMsg_Byte(); version != STATIC_FX_VERSION)
        Host_Error("StaticFX proto unsuported version %d \n", version);
    const Vec3 origin = InMsg_Point();
    // Read only to move the cursor on; without it the kind would be taken from the vector's bytes.
    InMsg_Point(); // no kind uses the vector
    const auto kind = static_cast<EmitterKind>(InMsg_Byte());
    const auto life = static_cast<EmitterLife>(InMsg_Byte());
    const int seconds = InMsg_Byte();
    // The byte holds hundredths, so 150 means 1.5.
    const float intensity = static_cast<float>(InMsg_Byte()) / 100;
    InMsg_Byte(); // nor the parameter
    CL_AddStaticFX(origin, kind, life, seconds, intensity);
}

void CL_ClearStaticFX() {
    static_fx = {};
}

void CL_RunStaticFX() {
    // While this is off, emitters neither show nor age, yet they keep their slots.
    if (!r_staticfx.IsOn())
        return;
    for (StaticFX& emitter : static_fx) {
        if (emitter.active) {
            // Running before ageing lets even a OneFrame emitter, or one with 0 seconds, show
            // once.
            Run(emitter);
            emitter.active = Age(emitter);
        }
    }
}
