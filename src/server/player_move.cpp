// A player's friction and acceleration, and the pitch that suits the ground ahead.
#include "server/player_move.h"

#include "server/collision.h"
#include "server/cvars.h"
#include "server/monster_move.h"
#include "server/physics.h"
#include "server/progs/edict.h"
#include "server/server.h"
#include "world/roll.h"

namespace {

constexpr float PUNCH_DECAY = 10; // degrees a second
constexpr float BODY_ROLL_SCALE = 4, BODY_PITCH_DIVISOR = 3;
constexpr float EDGE_PROBE_AHEAD = 16, EDGE_PROBE_DEPTH = 34;
constexpr float MAX_AIR_SPEED = 30; // that steering alone can reach
constexpr float SINK_SPEED = 60, SWIM_SPEED_SCALE = 0.7f;

constexpr int FIRST_PITCH_PROBE = 3, LAST_PITCH_PROBE = 8; // in units of the spacing
constexpr float PITCH_PROBE_SPACING = 12, PITCH_PROBE_DEPTH = 160;

struct Wish {
    // Relies on `direction` being declared before `speed`: members are initialised in that order,
    // and normalizing works on `direction` in place and gives back its old length. With a cap of
    // 320, asking for 500 gives a speed of 320.
    explicit Wish(Vec3 velocity) : direction(velocity), speed(std::min(Math_Normalize(direction), sv_maxspeed.value)) {}

    Vec3 direction;
    float speed;
};

// Shortens the punch without turning it. At a frame of 0.1 seconds a punch of 5 degrees becomes 4,
// and the floor at 0 keeps a long frame from throwing it to the other side.
void SV_DecayPunch(EdictFields& fields) {
    const float length = Math_Normalize(fields.punch_angle);
    fields.punch_angle *= std::max(length - PUNCH_DECAY * SV_FrameSeconds(), 0.0f);
}

void TurnBody(EdictFields& fields) {
    const Vec3 view = fields.view_angle + fields.punch_angle;
    // The roll uses the yaw of the last frame, as the new one is set below. It follows the
    // velocity even while `fix_angle` holds pitch and yaw.
    fields.angles[ROLL] = V_RollFromVelocity(fields.angles, fields.velocity) * BODY_ROLL_SCALE;
    if (fields.fix_angle == 0) {
        // The body tilts a third as far as the view and with the opposite sign: a view pitch of 30
        // gives -10.
        fields.angles[PITCH] = -view[PITCH] / BODY_PITCH_DIVISOR;
        fields.angles[YAW] = view[YAW];
    }
}

// Speeds up along the wish by no more than `missing`.
void Accelerate(EdictFields& fields, const Wish& wish, float missing) {
    // A player who already moves fast enough along the wish is left alone, not slowed. With an
    // acceleration of 10, a frame of 0.05 seconds and a wish of 320, up to 160 could be added, but
    // a `missing` of 100 limits it to 100.
    if (missing > 0)
        fields.velocity += wish.direction * std::min(sv_accelerate.value * SV_FrameSeconds() * wish.speed, missing);
}

// Probes down from the level of the feet, 16 units along the heading. A fraction of 1 means that
// nothing was met within 34 units.
bool IsAtEdge(const edict& player, Vec3 heading) {
    const Vec3 ahead = player.fields.origin + heading * EDGE_PROBE_AHEAD + Vec3{0, 0, player.fields.mins.z};
    return SV_SweepPoint(ahead, ahead - Vec3{0, 0, EDGE_PROBE_DEPTH}, SweepType::NoMonsters, &player).fraction == 1;
}

void SV_GroundFriction(edict& player) {
    Vec3& velocity = player.fields.velocity;
    Vec3 heading{velocity.x, velocity.y, 0};
    const float speed = Math_Normalize(heading);
    // A player with no horizontal speed has no heading to probe, and the scaling below would
    // divide by zero.
    if (speed == 0)
        return;
    const float friction = sv_friction.value * (IsAtEdge(player, heading) ? edgefriction.value : 1);
    // Below sv_stopspeed the loss stays that of sv_stopspeed, so that a slow player comes to a
    // halt instead of creeping. With friction 4, stop speed 100 and 0.05 seconds the loss is 20: a
    // speed of 50 falls to 30, and the velocity is scaled by 0.6.
    const float loss = SV_FrameSeconds() * std::max(speed, sv_stopspeed.value) * friction;
    velocity *= std::max(speed - loss, 0.0f) / speed;
}

void SV_WishMove(edict& player, const MoveCommand& move) {
    EdictFields& fields = player.fields;
    const Axes axes = Math_AnglesToVectors(fields.angles);

    // No backing into the teleporter that the player has just come out of.
    const float forward = sv_state.time < fields.teleport_until ? std::max(move.forward_move, 0.0f) : move.forward_move;
    Vec3 asked = axes.forward * forward + axes.right * move.side_move;
    // The vertical part of the forward and side vectors is dropped, so looking up or down lifts
    // nobody here. Only `up_move` counts, and a walking player doesn't get even that.
    asked.z = fields.move_type == MoveType::Walk ? 0 : move.up_move;
    const Wish wish(asked);

    if (fields.move_type == MoveType::Noclip) {
        // No inertia: the velocity is replaced, so the player stops as soon as nothing is asked.
        fields.velocity = wish.direction * wish.speed;
    } else if (fields.flags.Has(FLAG_ON_GROUND)) {
        // Friction comes first, so that the speed still missing is measured on the slowed
        // velocity.
        SV_GroundFriction(player);
        Accelerate(fields, wish, wish.speed - Dot(fields.velocity, wish.direction));
    } else {
        // Only the target is held to 30; the rate of gain still follows the full wish speed.
        // Moving at 20 along the wish leaves 10 to gain, while motion across the wish doesn't
        // count against it.
        Accelerate(fields, wish, std::min(wish.speed, MAX_AIR_SPEED) - Dot(fields.velocity, wish.direction));
    }
}

void SV_SwimMove(EdictFields& fields, const MoveCommand& move) {
    // The view's own angles steer here, not the body's, so that a swimmer goes up or down by
    // looking there.
    const Axes axes = Math_AnglesToVectors(fields.view_angle);
    Vec3 asked = axes.forward * move.forward_move + axes.right * move.side_move;
    const bool idle = move.forward_move == 0 && move.side_move == 0 && move.up_move == 0;
    asked.z += idle ? -SINK_SPEED : move.up_move;
    Wish wish(asked);
    // Scaled after the cap: a capped 320 becomes 224, and the sinking of an idle swimmer 42.
    wish.speed *= SWIM_SPEED_SCALE;

    fields.velocity *= std::max(1 - SV_FrameSeconds() * sv_friction.value, 0.0f);
    // Measured against the whole speed, not the part along the wish: a fast swimmer who turns
    // gains nothing until friction has slowed the old motion.
    Accelerate(fields, wish, wish.speed - Length(fields.velocity));
}

void SV_HoldWaterJump(EdictFields& fields) {
    // `teleport_until` serves as the deadline of the jump. Leaving the water ends it early, but
    // this frame still gets the held velocity.
    if (sv_state.time > fields.teleport_until || fields.water_level == 0) {
        fields.flags.Clear(FLAG_WATER_JUMP);
        fields.teleport_until = 0;
    }
    fields.velocity = {fields.move_direction.x, fields.move_direction.y, fields.velocity.z};
}

// Nothing at a wall or a drop.
std::optional<float> GroundHeightAhead(const edict& player, int probe) {
    const EdictFields& fields = player.fields;
    const Vec3 ahead = SV_MoveAlongYaw(fields.angles[YAW], static_cast<float>(probe) * PITCH_PROBE_SPACING);
    const Vec3 top = fields.origin + ahead + Vec3{0, 0, fields.view_offset.z};
    const TraceResult trace = SV_SweepPoint(top, top - Vec3{0, 0, PITCH_PROBE_DEPTH}, SweepType::NoMonsters, &player);
    // A start buried in solid counts as a wall; no hit within the depth of 160 counts as a drop.
    if (trace.all_solid || trace.fraction == 1)
        return std::nullopt;
    return top.z - trace.fraction * PITCH_PROBE_DEPTH;
}

} // namespace

// The order matters: TurnBody sets the angles from which SV_WishMove takes its axes. The punch
// fades for the dead too, but their angles and velocity stay as they are. A water jump goes before
// swimming and ignores the move command.
void SV_ApplyPlayerInput(edict& player, const MoveCommand& move) {
    EdictFields& fields = player.fields;
    if (fields.move_type == MoveType::None)
        return;
    SV_DecayPunch(fields);
    if (fields.health <= 0)
        return;

    TurnBody(fields);
    if (fields.flags.Has(FLAG_WATER_JUMP))
        SV_HoldWaterJump(fields);
    else if (fields.water_level >= SWIMMING_WATER_LEVEL && fields.move_type != MoveType::Noclip)
        SV_SwimMove(fields, move);
    else
        SV_WishMove(player, move);
}

// Compares the ground at six points, 36 to 96 units ahead. Heights of 0, 8, 8, 16, 16, 24 give
// three equal steps of 8, with the level pairs skipped. Off the ground, at a wall or drop, or on
// uneven steps, the old pitch stays.
void SV_ComputeIdealPitch(edict& player) {
    if (!player.fields.flags.Has(FLAG_ON_GROUND))
        return;

    float previous = 0, rise = 0;
    int steps = 0;
    for (int probe = FIRST_PITCH_PROBE; probe <= LAST_PITCH_PROBE; probe++) {
        const std::optional<float> height = GroundHeightAhead(player, probe);
        if (!height)
            return;
        // The first point has no neighbour to compare with. Truncation makes differences below one
        // unit level.
        const float step = probe == FIRST_PITCH_PROBE ? 0 : std::trunc(*height - previous);
        previous = *height;
        if (step == 0)
            continue;
        // The first step sets the rise that later ones must match exactly, in sign as well as
        // size.
        if (steps++ > 0 && step != rise)
            return;
        rise = step;
    }
    // Level ground resets the pitch, while a single step is too little to tell stairs and changes
    // nothing. A rise of 8 at a scale of 0.8 gives -6.4.
    if (steps == 0)
        player.fields.ideal_pitch = 0;
    else if (steps > 1)
        player.fields.ideal_pitch = -rise * sv_idealpitchscale.value;
}
