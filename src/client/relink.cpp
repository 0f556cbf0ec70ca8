// Interpolates the entities between the last two messages, and gives them their lights and trails.
#include "client/relink.h"

#include "client/cvars.h"
#include "core/random.h"
#include "effects/entity_effects.h"
#include "effects/flares.h"
#include "effects/generators.h"
#include "renderer/cvars.h"
#include "renderer/efrags.h"
#include "resources/model.h"
#include "server/server.h"
#include "world/scene.h"

#include <numbers>
#include <utility>

namespace {

// Builds the list of entities to draw for one frame. CL_LinkVisibleEntities works out how far the
// clock stands between the last two messages and passes that fraction to Relink for each entity in
// use. Relink drops entities that the newest message left out, places the others between their two
// stored samples, and adds lights, flares and trails. The samples and update times come from the
// message parser, newest first, and the snap flag it sets is used up here.
constexpr double MAX_MESSAGE_GAP = 0.1;
constexpr double CLOCK_TOLERANCE = 0.01; // of the gap; further out, the clock is set
constexpr float TELEPORT_DISTANCE = 100;
constexpr double SPIN_SPEED = 100;
constexpr float BOB_HEIGHT = 5;

constexpr Vec3 WHITE{1, 1, 1}, ABOVE_ORIGIN{0, 0, 16};
constexpr double FLASH_SECONDS = 0.01, GLOW_SECONDS = 0.001;
constexpr float MUZZLE_DISTANCE = 18, MUZZLE_RADIUS = 130;
constexpr float BRIGHT_RADIUS = 300, DIM_RADIUS = 230, TRAIL_LIGHT_RADIUS = 250;
constexpr int FLICKER_MASK = 31;
constexpr int LARGE_FLARE = 200, BRIGHT_FLARE = 150, FLARE_ALPHA = 20;
constexpr int MAX_ZING_GAP = 100;

// Returns 0 for the previous message and 1 for the newest, and may set cl.time on the way. Between
// 4.9 and 5.0, a clock at 4.95 gives 0.5.
float CL_LerpFraction() {
    auto& [newest, previous] = cl.server_times;
    // Equal times have to be caught here, as the gap is a divisor below.
    if (newest == previous || cl_nolerp.IsOn() || cl_persist.timedemo || sv_state.active) {
        cl.time = newest;
        return 1;
    }
    const double gap = std::min(newest - previous, MAX_MESSAGE_GAP);
    // The names are references, so this changes cl.server_times itself. For messages at 5.0 and
    // 5.5 the older time becomes 5.4, and the whole move is made in the last tenth of a second.
    previous = newest - gap;
    const double fraction = (cl.time - previous) / gap;
    // A clock slightly outside the gap is left alone and only the result is clamped. At a fraction
    // of 1.2 the clock is set to the newest time and 1 is returned.
    if (fraction < -CLOCK_TOLERANCE)
        cl.time = previous;
    else if (fraction > 1 + CLOCK_TOLERANCE)
        cl.time = newest;
    return static_cast<float>(std::clamp(fraction, 0.0, 1.0));
}

Vec3 LerpAngles(const std::array<Vec3, 2>& samples, float fraction) {
    Vec3 angles = samples[1];
    for (int axis = 0; axis < 3; axis++)
        angles[axis] += fraction * Math_AngleDelta(samples[1][axis], samples[0][axis]);
    return angles;
}

// Needed whenever an entity jumps or disappears, so that no smoothing carries on from its old
// place.
void RestartGlides(ClientEntity& entity) {
    entity.lerp_move.start = entity.lerp_turn.start = 0;
    entity.light_offset = {};
}

void Interpolate(ClientEntity& entity, float fraction) {
    // The newest sample is taken whatever the fraction.
    if (entity.snap_next_relink) {
        entity.origin = entity.update_origins[0];
        entity.angles = entity.update_angles[0];
        return;
    }
    const Vec3 delta = entity.update_origins[0] - entity.update_origins[1];
    // Each axis is tested by itself: a move of (90, 90, 90) still glides, while (101, 0, 0) counts
    // as a jump. The fraction is this call's own copy, so other entities aren't affected.
    if (std::max({std::abs(delta.x), std::abs(delta.y), std::abs(delta.z)}) > TELEPORT_DISTANCE) {
        fraction = 1;
        RestartGlides(entity);
    }
    entity.origin = entity.update_origins[1] + delta * fraction;
    entity.angles = LerpAngles(entity.update_angles, fraction);
}

// An entity owns one light, and renews it every frame.
DynamicLight& Shine(int number, Vec3 origin, float radius, double seconds, Vec3 color = DEFAULT_LIGHT_COLOR) {
    DynamicLight& light = CL_NewDynamicLight(number);
    light.origin = origin;
    light.radius = radius;
    light.die_time = cl.time + seconds;
    light.color = color;
    return light;
}

void Glare(Vec3 origin, int size) {
    Flare_AddWhite(origin, size, FlareType::Plain, FLARE_ALPHA);
}

// These effects share the entity's one light, so with several bits set the later one decides how
// it looks. The flares are added separately for each.
void ShowEffectBits(ClientEntity& entity, int number) {
    const Vec3 raised = entity.origin + ABOVE_ORIGIN;
    if (entity.effects & EF_MUZZLE) {
        const Vec3 muzzle = raised + Math_AnglesToVectors(entity.angles).forward * MUZZLE_DISTANCE;
        Shine(number, muzzle, MUZZLE_RADIUS, FLASH_SECONDS).minimum_light = 1;
        Glare(muzzle, LARGE_FLARE);
    }
    if (entity.effects & EF_BRIGHT) {
        Shine(number, raised, BRIGHT_RADIUS, GLOW_SECONDS, WHITE);
        Glare(raised, BRIGHT_FLARE);
    }
    if (entity.effects & EF_DIM) {
        // The radius flickers between 230 and 261, drawn anew each frame.
        Shine(number, raised, DIM_RADIUS + static_cast<float>(Com_Random() & FLICKER_MASK), GLOW_SECONDS, WHITE);
        Glare(raised, Com_Random() & FLICKER_MASK);
    }
    if (entity.effects & EF_AURA)
        R_FxAuraYellow(entity);
    if (entity.effects & EF_BLUEFLAME)
        R_FxFlameBlue(entity, FlameSeat::Low);
    if (entity.effects & EF_FIRETRAIL)
        R_FxTrailFire(entity);
    if (entity.effects & EF_FLAMEJET)
        R_FxFlameJet(entity);
    if (mod_predator.IsOn())
        Glare(entity.origin, LARGE_FLARE);
}

void Spin(ClientEntity& entity) {
    // The angle depends on the clock alone, so all spinning entities turn in step. At 4 seconds,
    // 400 degrees come down to 40.
    const float spin = Math_WrapAngle(static_cast<float>(std::fmod(SPIN_SPEED * cl.time, 360)));
    entity.angles[YAW] = spin;
    // Two bobs per turn, between 0 and 10 units above the origin, so the entity doesn't sink below
    // its place. At 45 degrees it is at the top.
    if (r_bobbing.IsOn())
        entity.origin.z += BOB_HEIGHT + BOB_HEIGHT * std::sin(spin / 90 * std::numbers::pi_v<float>);
}

// `earlier` is where the entity was two frames ago.
void LeaveTrail(ClientEntity& entity, int number, Vec3 earlier) {
    // Relink has already moved trail_point on, so this is where the entity stood in the last
    // frame.
    const Vec3 previous = entity.trail_point;
    const unsigned flags = entity.model->flags;
    const auto shine = [&](Vec3 color) { Shine(number, entity.origin, TRAIL_LIGHT_RADIUS, FLASH_SECONDS, color); };
    // The first matching flag wins, so a model leaves one kind of trail even if it has several
    // flags.
    if (flags & MF_MISSILETRAIL) {
        R_FxTrailMissile(entity);
        shine(DEFAULT_LIGHT_COLOR);
    } else if (flags & MF_GRENADETRAIL) {
        R_FxTrailGrenade(previous, entity.origin, entity);
    } else if (flags & (MF_BLOODTRAIL | MF_BLOODTRAIL2)) {
        R_FxTrailBlood(previous, entity);
    } else if (flags & MF_TRACERFORWARD) {
        R_FxTrailTracerForward(earlier, entity.origin, entity, TRACER_FORWARD_COLOR);
        shine({0.42f, 0.42f, 0.06f});
    } else if (flags & MF_TRACERSIDEWAYS) {
        R_FxTrailTracerSideways(previous, entity.origin, entity, TRACER_SIDEWAYS_COLOR);
        shine({0.88f, 0.58f, 0.31f});
    } else if (flags & MF_TRACERPURPLE) {
        R_FxTrailTracerPurple(previous, entity);
        shine({0.73f, 0.45f, 0.62f});
    }
}

void Relink(ClientEntity& entity, int number, float fraction) {
    if (!entity.model) {
        // An update that takes the model away sets the snap flag, and that is the cue to unlink
        // the entity.
        if (entity.snap_next_relink)
            R_UnlinkEfrags(entity);
        return;
    }
    // The newest message didn't mention the entity, so it is gone. With its model cleared it is
    // skipped from now on, and an update that brings it back counts as a change of model.
    if (entity.update_time != cl.server_times[0]) {
        entity.model = nullptr;
        RestartGlides(entity);
        return;
    }

    // Must run before trail_point is moved on, as the arc spans the entity's last two positions.
    if (entity.model->effect.code == MODELFX_LASER && R_TrailGap(entity.origin, entity.trail_point) < MAX_ZING_GAP)
        R_FxZingArc(entity.origin, entity.trail_point);
    // Saves the last frame's position just before Interpolate replaces it, and hands back the one
    // before that.
    const Vec3 earlier = std::exchange(entity.trail_point, entity.origin);
    Interpolate(entity, fraction);
    ShowEffectBits(entity, number);
    // Comes after the interpolation, which would otherwise overwrite the yaw and the bob.
    if (entity.model->flags & MF_SPIN)
        Spin(entity);
    LeaveTrail(entity, number, earlier);
    R_ExtendedEntityEffects(entity);

    // Used up now, so the next frame interpolates again.
    entity.snap_next_relink = false;
    // The view's own entity would block the view from inside, so it is added only for the chase
    // camera.
    if (number != cl.view_entity || chase_active.IsOn())
        visible_entities.Add(entity);
}

} // namespace

void CL_LinkVisibleEntities() {
    // Comes first because it may set cl.time, from which the lights and the spin below are
    // computed.
    const float fraction = CL_LerpFraction();
    visible_entities.Clear();
    cl.velocity = Lerp(cl.server_velocity[1], cl.server_velocity[0], fraction);
    // In a demo the view turns with the recorded angles, smoothed like those of an entity.
    if (cl_persist.demo_playback)
        cl.view_angles = LerpAngles(cl.server_view_angles, fraction);
    // Starts at 1 because entity 0 is the world.
    for (int number = 1; number < cl.entity_count; number++)
        Relink(client_entities[static_cast<size_t>(number)], number, fraction);
}
