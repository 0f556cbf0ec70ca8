// What an entity's second and third effect fields ask for.
#include "effects/entity_effects.h"

#include "effects/dice.h"
#include "effects/generators.h"
#include "world/entity.h"

namespace {

// Two tables pair a number with a function that starts an effect, and R_ExtendedEntityEffects
// walks both for one entity. The second field is a set of bits, so several of its rows can run
// together, while the third holds a single value that picks one row at most. The rows read the
// entity's origin, trail_point and lerp_move, so these must be up to date before the call.
struct FieldEffect {
    int value;
    void (*run)(ClientEntity& entity);
};

// Weather falls over the box of the entity's last move.
template <void (*Generator)(Vec3 mins, Vec3 maxs, int count)>
void Fall(ClientEntity& entity) {
    // The ends of the move stand in for the corners of the box. The count is 1 for each call, so
    // how thick the weather gets depends on how often this runs.
    Generator(entity.lerp_move.from, entity.lerp_move.to, 1);
}

void Smoulder(ClientEntity& entity) {
    R_FxSteamPuffSmall(entity);
    R_FxFlameLick(entity, FlameSeat::Low);
    // The flip is made anew on each call, so the flame gets one lick or two and looks uneven.
    if (Flip())
        R_FxFlameLick(entity, FlameSeat::Low);
}

// By bit.
constexpr FieldEffect SECOND_FIELD_EFFECTS[] = {
    {0x1, [](ClientEntity& e) { R_FxTrailTracerPurple(e.lerp_move.from, e); }},
    {0x2, [](ClientEntity& e) { R_FxFlameBig(e, FlameSeat::Low); }},
    {0x4, [](ClientEntity& e) { R_FxFogMaker(e.origin); }},
    {0x8, R_FxWaterfall},
    {0x10, [](ClientEntity& e) { R_FxFogMakerLite(e.origin); }},
    {0x20, [](ClientEntity& e) { R_FxImpactSparks(e.origin, Up(10)); }},
    {0x40, [](ClientEntity& e) { R_FxBubbleCloud(e); }},
};

// By value.
constexpr FieldEffect THIRD_FIELD_EFFECTS[] = {
    {6, Fall<R_FxFallSnow>},
    {7, Fall<R_FxFallColorSnow>},
    {8, Fall<R_FxFallEmbers>},
    {9, Fall<R_FxFallAsh>},
    {10, [](ClientEntity& e) { R_FxAuraSmoke(e); }},
    {11, R_FxFlameJet},
    {14, R_FxJetRain},
    {15, Fall<R_FxFallBlackSmoke>},
    {16, [](ClientEntity& e) { R_FxTrailSmoke(e.trail_point, e, SmokeTrail::Wandering); }},
    {17, [](ClientEntity& e) { R_FxTrailSmoke(e.trail_point, e, SmokeTrail::Falling); }},
    {18, R_FxFlameJetSmall},
    {19, [](ClientEntity& e) { R_FxTrailRing(e.trail_point, e); }},
    {21, R_FxFlameFall},
    {28, [](ClientEntity& e) { R_FxSteamPuff(e); }},
    {33, [](ClientEntity& e) { R_FxSteamPuffLarge(e); }},
    {34, [](ClientEntity& e) { R_FxSteamPuffSmall(e); }},
    {36, Smoulder},
    {37, [](ClientEntity& e) { R_FxJetBlue(e); }},
    {53, [](ClientEntity& e) { R_FxTrailTracerForward(e.trail_point, e.origin, e, TRACER_FORWARD_COLOR); }},
};

} // namespace

void R_ExtendedEntityEffects(ClientEntity& entity) {
    for (const FieldEffect& effect : SECOND_FIELD_EFFECTS) {
        // A field of 0x5 runs the rows 0x1 and 0x4, in table order.
        if (entity.effects2 & effect.value)
            effect.run(entity);
    }
    for (const FieldEffect& effect : THIRD_FIELD_EFFECTS) {
        // Compared whole, not by bit: 17 gives falling smoke alone, though it shares a bit with
        // 16. Zero and values without a row do nothing.
        if (entity.effects3 == effect.value)
            effect.run(entity);
    }
}
