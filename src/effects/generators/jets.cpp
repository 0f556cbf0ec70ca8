// The steam, flames and jets that entities give off.
#include "core/math.h"
#include "effects/generators/recipe.h"
#include "effects/generators/trail_timer.h"

#include <numbers>

namespace {

// Each effect emits at most one particle per call, at or near the entity's origin. Those that take
// a mutable entity first claim its trail timer, which one entity's effects share, so calls in
// quick succession are thinned out. The steam puffs, R_FxFlameLick and R_FxJetBlue take the entity
// as const and emit on every call while the pool lasts. Helpers build a look and a velocity, and
// R_Emit turns the finished recipe into a particle.
constexpr SizeMix JET_SIZES{25, 40, 60};

// A flame does not wait for a timer that an earlier level left in the future.
bool ClaimRepairedTimer(ClientEntity& entity) {
    // A claim sets the timer just TRAIL_INTERVAL ahead, so a full second ahead means that the
    // clock has gone back. With trail_time at 300 and cl.time at 2, the flame would stay out for
    // 298 seconds. The timer becomes 2.01 instead; this call is still refused, and the flame
    // returns once the clock has passed that.
    if (entity.trail_time > cl.time + 1)
        entity.trail_time = cl.time + TRAIL_INTERVAL;
    return R_ClaimTrailTimer(entity);
}

void EmitSteam(const ClientEntity& entity, float size, float alpha, Vec3 scale = {1, 1, 1}) {
    R_Emit({.look = Blended(SmokeTexture(), size, alpha, {127, 127, 127}),
            .fate = {PT_STEAM, 10},
            .origin = entity.origin,
            .velocity = JitterXY(8) * 2 + Up(Bits(15)),
            .scale = scale});
}

// The recipe comes by value, so the low seat can overwrite parts of it. The height that Candle
// gave, 4 above the origin, becomes 2 below it. On any frame but 0 the size becomes 30, whether
// the caller asked for 10 or 90, while colour and life stay.
void EmitSeated(const ClientEntity& entity, FlameSeat seat, Recipe flame) {
    if (seat == FlameSeat::Low) {
        flame.origin.z = entity.origin.z - 2;
        if (entity.frame != 0) {
            flame.look.size = 30;
            flame.fate.type = PT_FLAME_FAST;
            flame.velocity = JitterXY(4);
        }
    }
    R_Emit(flame);
}

// The look and velocity are ready-made arguments, so their dice are rolled even when the timer
// refuses.
void EmitJet(ClientEntity& entity, Look look, float life, Vec3 velocity) {
    if (ClaimRepairedTimer(entity))
        R_Emit({look, {AnyFlame(), life}, entity.origin, velocity, SLIDES});
}

void EmitFlameJet(ClientEntity& entity, SizeMix sizes, float speed) {
    const int texture = Either(particle_textures.fire, particle_textures.smoke[0]);
    EmitJet(entity, Additive(texture, sizes.Pick(), 128, FlameColor()), 20,
            Math_AnglesToVectors(entity.angles).forward * speed);
}

Vec3 Pouring() {
    return JitterXY(2, -200 - Bits(8));
}

} // namespace

void R_FxSteamPuff(const ClientEntity& entity) {
    EmitSteam(entity, Bits(31), Bits(63));
}

void R_FxSteamPuffSmall(const ClientEntity& entity) {
    EmitSteam(entity, Bits(7), Bits(63), {Bits(3), Bits(3), 1});
}

void R_FxSteamPuffLarge(const ClientEntity& entity) {
    EmitSteam(entity, Bits(31), Bits(127));
}

void R_FxFlameBlue(ClientEntity& entity, FlameSeat seat) {
    if (ClaimRepairedTimer(entity))
        EmitSeated(entity, seat, Candle(entity.origin, 10, RGB_BLUE_FLAME));
}

void R_FxFlameBig(ClientEntity& entity, FlameSeat seat) {
    if (ClaimRepairedTimer(entity))
        EmitSeated(entity, seat, Candle(entity.origin, 90, RGB_FLAME, 10));
}

void R_FxFlameLick(const ClientEntity& entity, FlameSeat seat) {
    const Look look = Additive(FireTexture(), 1 + Bits(7), 128, RGB_FLAME);
    EmitSeated(entity, seat, {look, {PT_FLAME, 5}, entity.origin + JitterXYZ(2), JitterXYZ(2)});
}

void R_FxFlameJet(ClientEntity& entity) {
    EmitFlameJet(entity, JET_SIZES, 160);
}

void R_FxFlameJetSmall(ClientEntity& entity) {
    EmitFlameJet(entity, {5, 6, 8}, 16);
}

void R_FxFlameFall(ClientEntity& entity) {
    EmitJet(entity, Additive(FireTexture(), JET_SIZES.Pick(), 128, FlameColor()), 20, Pouring());
}

void R_FxWaterfall(ClientEntity& entity) {
    const Rgb color = Either({250, 250, 250}, RGB_BLUE_FLAME);
    EmitJet(entity, Additive(SmokeTexture(), SizeMix{32, 40, 60}.Pick(), Either(128.0f, 250.0f), color), 80, Pouring());
}

void R_FxJetBlue(const ClientEntity& entity) {
    // Only the horizontal part is turned round: a forward of (0.6, 0, 0.8) gives an exhaust of
    // (-0.6, 0, 0.8).
    const Vec3 exhaust = Scaled(Math_AnglesToVectors(entity.angles).forward, {-1, -1, 1});
    R_Emit({.look = Additive(DotTexture(), 7 + Bits(31), 128, RGB_BLUE_FLAME),
            .fate = {AnyFlame(), 5},
            .origin = entity.origin,
            .velocity = exhaust * 20 * (1 + Bits(31)),
            .scale = {1 + Bits(1), 1, 1}});
}

void R_FxJetRain(ClientEntity& entity) {
    if (!ClaimRepairedTimer(entity))
        return;
    // A full turn of 360 becomes 4 pi, a whole number of sine waves, so the sway does not jump
    // where the angle wraps. One wave takes 1.8 seconds: at a cl.time of 0.45 the phase is pi / 2
    // and the sine is 1.
    const float phase = Math_WrapAngle(static_cast<float>(100 * cl.time)) / 90 * std::numbers::pi_v<float>;
    Vec3 angles = entity.angles;
    angles[YAW] += 5 * std::sin(phase) / DEGREES_TO_RADIANS;
    const Rgb color = Flip() ? R_ColorBytes(BitsXYZ(0x81)) : FlameColor();
    R_Emit({.look = Additive(particle_textures.rain, JET_SIZES.Pick(), 128, color),
            .fate = {PT_EMBER, 20},
            .origin = entity.origin,
            .velocity = Math_AnglesToVectors(angles).forward * 160});
}
