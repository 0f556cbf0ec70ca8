// What moving entities leave behind.
#include "effects/flares.h"
#include "effects/generators/recipe.h"
#include "effects/generators/trail_timer.h"
#include "resources/brush.h"
#include "world/cvars.h"

namespace {

// Missile, fire and black smoke trails lay puffs between the entity's origin and its trail_point,
// which is reset here when it cannot be used; moving it on after the puffs is left to the caller.
// The tracer, blood, ring and smoke trails start from a previous point and claim the entity's
// shared timer, so at most one of them emits per interval. Ring and smoke also spend
// trail_intensity, and end when it is gone. Smoke goes through EmitSmoke, which suits it to the
// contents of the point.
constexpr int MAX_TRAIL_GAP = 10; // a longer step is a jump
// A strength of 1 lasts for about 20 puffs at this decay. The alpha is multiplied by the strength,
// so the trail thins out before it ends: at 0.5 it is 14.
constexpr float TRAIL_DECAY = 0.05f, TRAIL_ALPHA = 28, STREAK_LENGTH = 60;
constexpr int BLOOD_COLORS = 68;

bool SwallowsSmoke(int contents) {
    return contents == CONTENTS_SKY || contents == CONTENTS_LAVA;
}

// Smoke in the air, and a small bubble under water.
void EmitSmoke(int contents, const Recipe& smoke) {
    // Sky and lava can count as liquid too, so they must be turned away in the second branch, or
    // they would get bubbles. A bubble keeps only the origin of the smoke it replaces.
    if (!R_IsLiquid(contents))
        R_Emit(smoke);
    else if (!SwallowsSmoke(contents))
        R_Emit(R_BubbleIf(true, {{.size = 1 + Bits(3), .alpha = 200}, {.life = 10}, smoke.origin, Up(20)}));
}

Recipe BlackSmoke(Vec3 point, float alpha, ParticleType type, ColorMode mode) {
    return {Blended(SmokeTexture(), 12, alpha, RGB_BLACK), {type, 10, mode}, point, JitterXY(8, 15 + Bits(31))};
}

// A trail that uses up the entity's strength.
void EmitDecaying(ClientEntity& entity, const Recipe& smoke) {
    const int contents = R_ContentsAt(smoke.origin);
    // The claim has to come last because it restarts the timer. Made earlier, it would use up a
    // turn for a puff that another test then refuses.
    if (entity.trail_intensity <= 0 || SwallowsSmoke(contents) || !R_ClaimTrailTimer(entity))
        return;
    EmitSmoke(contents, smoke);
    // The strength falls even when the pool was empty and nothing appeared.
    entity.trail_intensity -= TRAIL_DECAY;
}

// One puff at the origin, and three more back along the last step when `fills_step` is set.
void LayPuffs(const ClientEntity& entity, bool fills_step, void (*puff)(Vec3)) {
    puff(entity.origin);
    if (fills_step) {
        // After a step of 8 units the extra puffs lie 4, 2 and 6 units back. None is laid on
        // trail_point itself.
        for (float share : {0.5f, 0.25f, 0.75f})
            puff(Lerp(entity.origin, entity.trail_point, share));
    }
}

bool HasNoTrailPoint(const ClientEntity& entity) {
    // Only x is looked at: exactly 0 counts as unset, whatever y and z hold.
    return entity.trail_point.x == 0;
}

bool HasJumped(const ClientEntity& entity) {
    return R_TrailGap(entity.origin, entity.trail_point) > MAX_TRAIL_GAP;
}

bool MovedOnEveryAxis(const ClientEntity& entity) {
    const Vec3 step = entity.origin - entity.trail_point;
    // A step of (5, 3, 0) does not count, and leaves just the puff at the origin.
    return step.x != 0 && step.y != 0 && step.z != 0;
}

} // namespace

int R_TrailGap(Vec3 a, Vec3 b) {
    // This adds the steps along the axes and drops the fraction. A step of (3, 4, 3.9) gives 10,
    // which is still within MAX_TRAIL_GAP; a sum of 11 is a jump.
    return Com_TruncateToInt(std::abs(a.x - b.x) + std::abs(a.y - b.y) + std::abs(a.z - b.z));
}

void R_FxTrailMissile(ClientEntity& entity) {
    // Both tests must hold here, so a missile with a set trail point can still fill a step longer
    // than MAX_TRAIL_GAP.
    if (HasNoTrailPoint(entity) && HasJumped(entity))
        entity.trail_point = entity.origin;
    Flare_AddWhite(entity.origin, 100, FlareType::Plain, 20);
    LayPuffs(entity, MovedOnEveryAxis(entity), R_FxTrailMissilePuff);
}

void R_FxTrailFire(ClientEntity& entity) {
    // Either test is enough here. The reset makes the step zero, so no fire is strung across a
    // jump.
    if (HasNoTrailPoint(entity) || HasJumped(entity))
        entity.trail_point = entity.origin;
    LayPuffs(entity, MovedOnEveryAxis(entity), R_FxTrailFirePuff);
}

void R_FxTrailBlackSmoke(ClientEntity& entity) {
    if (HasNoTrailPoint(entity))
        entity.trail_point = entity.origin;
    LayPuffs(entity, entity.trail_point != entity.origin, R_FxTrailBlackSmokePuff);
}

void R_FxTrailMissilePuff(Vec3 point) {
    const int contents = R_ContentsAt(point);
    EmitSmoke(contents,
              {Blended(SmokeTexture(), 3, 250, RGB_SMOKE), {PT_FADE_GROW, 10}, point, JitterXY(8, Between(0, 20))});
    if (!R_IsLiquid(contents))
        R_Emit({Additive(FireTexture(), 11, 100, RGB_SMOKE), {PT_FLAME, 0.1f}, point, JitterXY(8, Between(0, 30))});
}

void R_FxTrailFirePuff(Vec3 point) {
    R_Emit(Candle(point, 10, RGB_FLAME));
}

void R_FxTrailBlackSmokePuff(Vec3 point) {
    EmitSmoke(R_ContentsAt(point), BlackSmoke(point, 230, PT_WANDER, ColorMode::Brighten));
}

void R_FxTrailGrenade(Vec3 previous, Vec3 current, const ClientEntity& entity) {
    if (entity.trail_intensity <= 0)
        return;
    // Looked up once, at the start, for all three puffs, even if the trail crosses a surface.
    const int contents = R_ContentsAt(previous);
    const Vec3 backward = Normalized(previous - current);
    Vec3 point = previous;
    for (int i = 0; i < 3; i++) {
        // The point is carried over from puff to puff, and each axis draws its own stride, so the
        // puffs recede unevenly instead of along a straight line.
        point += Scaled(backward, EachAxis([] { return Between(1, 3); }));
        Recipe puff{.look = Blended(SmokeTexture(), 8, 170, R_ColorBytes(Splat(cl_grenclassic.value))),
                    .fate = {PT_FADE_GROW, 10},
                    .origin = point,
                    .velocity = JitterXY(8, Bits(31) - 7),
                    .bounce = SLIDES};
        if (entity.effects3 == LOOK_STREAKED_TRAIL) {
            puff.fate.type = PT_DYING;
            // The streak runs along y half of the time, and along x or z a quarter each.
            puff.scale[Flip() ? 1 : Either(0, 2)] = STREAK_LENGTH;
        }
        EmitSmoke(contents, puff);
    }
}

void R_FxTrailBlood(Vec3 previous, ClientEntity& entity) {
    if (!R_ClaimTrailTimer(entity))
        return;
    R_Emit({.look = Blended(particle_textures.blood, 4, 200, R_PaletteColor(BLOOD_COLORS, 3)),
            .fate = {PT_BLOOD, 10, ColorMode::ShedBlood},
            .origin = previous + JitterXYZ(2),
            .velocity = JitterXYZ(8)});
}

void R_FxTrailTracerForward(Vec3 previous, Vec3 current, ClientEntity& entity, int color) {
    // An entity at rest is turned away before the claim, so it does not use up its turn.
    if (current == previous || !R_ClaimTrailTimer(entity))
        return;
    R_Emit({.look = Additive(DotTexture(), Bits(13), 180, R_PaletteColor(color)),
            .fate = {PT_STATIC, 0.3f, Either(ColorMode::ShedGreenDrops, ColorMode::None)},
            .origin = previous,
            .velocity = (current - previous) * 10});
}

void R_FxTrailTracerSideways(Vec3 previous, Vec3 current, ClientEntity& entity, int color) {
    if (!R_ClaimTrailTimer(entity))
        return;
    const Vec3 step = current - previous;
    // The sign picks the left or the right. The velocity is the horizontal step turned by a right
    // angle and made five times as long: with side at 5, a step of (2, 1, 3) gives (-5, 10, 3).
    const float side = Either(5.0f, -5.0f);
    const int texture = R_RandomParticleTexture(TextureFamily::SmokeOrDot);
    R_Emit({.look = Additive(texture, 8 + Bits(3), 200, R_PaletteColor(color)),
            .fate = {PT_STATIC, 0.3f, ColorMode::Darken},
            .origin = previous,
            .velocity = {-side * step.y, side * step.x, step.z}});
}

void R_FxTrailTracerPurple(Vec3 previous, ClientEntity& entity) {
    if (!R_ClaimTrailTimer(entity))
        return;
    R_Emit({Additive(DotTexture(), 3, 200, {187, 115, 159}), {PT_FALL_FADE, 2}, previous + JitterXYZ(2), JitterXYZ(8)});
}

void R_FxTrailRing(Vec3 previous, ClientEntity& entity) {
    const float alpha = TRAIL_ALPHA * entity.trail_intensity;
    EmitDecaying(entity, {Blended(particle_textures.circle, 2, alpha, RGB_SMOKE), {PT_PUFF, 10}, previous});
}

void R_FxTrailSmoke(Vec3 previous, ClientEntity& entity, SmokeTrail kind) {
    const ParticleType type = kind == SmokeTrail::Falling ? PT_FALL_FADE : PT_WANDER;
    EmitDecaying(entity, BlackSmoke(previous, TRAIL_ALPHA * entity.trail_intensity, type, ColorMode::Billow));
}
