// The physics frame and the movement types.
#include "server/physics.h"

#include "core/console.h"
#include "core/error.h"
#include "core/random.h"
#include "resources/model.h"
#include "server/collision.h"
#include "server/cvars.h"
#include "server/events.h"
#include "server/game_calls.h"
#include "server/hooks.h"
#include "server/pushers.h"
#include "server/slide_move.h"

namespace {

// Advances the entities of the level by one frame. `SV_Physics` runs the game logic's frame
// function and then walks the edicts in order: an active player gets a pre-think, a think, a mover
// and a post-think, and any other entity goes by its movement type. Thinks and touches run game
// logic that may remove the entity at hand, so `free` is tested again after them where it matters.
// The clock moves on only after the last entity, so they share one starting time.
constexpr float BOUNCE_FACTOR = 1.5f;
constexpr float MIN_BOUNCE_SPEED = 60;       // a bouncer that leaves a floor more slowly comes to rest
constexpr float HARD_LANDING_SECONDS = 0.1f; // of free fall
constexpr int UNSTICK_LOWEST = -32, UNSTICK_HIGHEST = 63;
constexpr float SURFACE_PULL_DISTANCE = 100, SURFACE_PULL_LIFT = 10;

// False when the entity is gone afterwards.
bool SV_CallThink(edict& entity) {
    const double due = entity.fields.next_think;
    // A time of 0 or less means that no think is pending. At time 5 with a frame of 0.1 seconds,
    // one due at 5.05 runs now.
    if (!(due > 0 && due <= sv_state.time + host_frame_seconds))
        return true;
    // The game logic sees the exact due time, but never one before the server's: a think due at
    // 4.9 runs at 5.
    SV_ThinkAt(entity, std::max(due, sv_state.time));
    return !entity.free;
}

void RepairComponent(float& value, const char* what, const EdictFields& fields) {
    // Infinite values are reset as well, although the message speaks of a NaN.
    if (std::isfinite(value))
        return;
    Con_Write("Got a NaN %s on %s\n", what, fields.classname.c_str());
    value = 0;
}

void SV_ClampVelocity(EdictFields& fields) {
    for (int axis = 0; axis < 3; axis++) {
        RepairComponent(fields.velocity[axis], "velocity", fields);
        RepairComponent(fields.origin[axis], "origin", fields);
    }
    const float limit = sv_maxvelocity.value;
    // Scales all axes alike, so the direction is kept: a speed of 3000 with a limit of 2000 is
    // multiplied by 2/3. The repair above must come first, since a NaN would slip through this
    // comparison.
    if (Dot(fields.velocity, fields.velocity) > limit * limit)
        fields.velocity *= limit / Length(fields.velocity);
}

void SV_ApplyGravity(edict& entity) {
    const float factor = ED_GetExtra(entity, ExtraField::Gravity);
    // A factor of 0 counts as 1, so it cannot make an entity weightless.
    entity.fields.velocity.z -= (factor != 0 ? factor : 1) * sv_gravity.value * SV_FrameSeconds();
}

void PullToward(edict& entity, Vec3 point) {
    const float strength = ED_GetExtra(entity, ExtraField::PullStrength);
    // The pull grows with the distance: 100 units at strength 2 add a speed of 20 in a frame of
    // 0.1 seconds.
    entity.fields.velocity += (point - entity.fields.origin) * SV_FrameSeconds() * strength;
}

void PlaySound(const edict& entity, std::string_view name) {
    SV_StartSound(entity, 0, name, DEFAULT_SOUND_VOLUME, DEFAULT_SOUND_ATTENUATION);
}

bool IsLiquid(int contents) {
    // Relies on the numbering of the map format, where empty is -1, solid is -2 and the liquids
    // lie below.
    return contents < CONTENTS_SOLID;
}

// Probes at the feet, the waist and the eyes. True when the entity swims.
bool SV_UpdateWaterLevel(EdictFields& fields) {
    fields.water_level = 0;
    fields.water_type = CONTENTS_EMPTY;
    for (const float height : {fields.mins.z + 1, (fields.mins.z + fields.maxs.z) / 2, fields.view_offset.z}) {
        const int contents = SV_PointContents(fields.origin + Vec3{0, 0, height});
        // Stopping at the first dry probe makes the level count from the feet up: 0 is dry and 3
        // has the eyes under. The type comes from the lowest probe.
        if (!IsLiquid(contents))
            break;
        if (fields.water_level++ == 0)
            fields.water_type = static_cast<float>(contents);
    }
    return fields.water_level >= SWIMMING_WATER_LEVEL;
}

void SV_NoteWaterChange(edict& entity) {
    EdictFields& fields = entity.fields;
    const int contents = SV_PointContents(fields.origin);
    const bool just_spawned = fields.water_type == 0;
    const bool was_dry = fields.water_type == static_cast<float>(CONTENTS_EMPTY);
    // The two sides are equal just when the state has changed: dry before and liquid now, or the
    // reverse. A new entity has water type 0, which no contents value uses, and makes no splash.
    if (!just_spawned && IsLiquid(contents) == was_dry)
        PlaySound(entity, "misc/h2ohit1.wav");

    if (just_spawned || IsLiquid(contents)) {
        fields.water_type = static_cast<float>(contents);
        fields.water_level = 1;
    } else {
        // Out of the water the level is negative rather than 0, and games rely on that.
        fields.water_type = CONTENTS_EMPTY;
        fields.water_level = static_cast<float>(contents);
    }
}

bool TryUnstickAt(edict& entity, Vec3 origin, const char* how) {
    // A failed try leaves the entity at the tested place, so the caller has to try on or restore
    // the origin.
    entity.fields.origin = origin;
    if (SV_IsStuck(entity))
        return false;
    Con_DevWrite("Unstuck - %s.\n", how);
    SV_AttachEdict(entity, Touches::Fire);
    return true;
}

// Tests about half the places in a column, so that an entity that stays stuck costs less.
bool SearchFreePlace(edict& entity, Vec3 around) {
    // Covers 96 heights with 9 places each, 864 in all, beginning with the lowest.
    for (int z = UNSTICK_LOWEST; z <= UNSTICK_HIGHEST; z++) {
        for (const float x : {-1.0f, 0.0f, 1.0f}) {
            for (const float y : {-1.0f, 0.0f, 1.0f}) {
                if ((Com_Random() & 1) && TryUnstickAt(entity, around + Vec3{x, y, static_cast<float>(z)}, "ReTest"))
                    return true;
            }
        }
    }
    return false;
}

void SV_UnstickIfNeeded(edict& entity) {
    EdictFields& fields = entity.fields;
    const Vec3 origin = fields.origin;
    if (!SV_IsStuck(entity)) {
        // Each frame spent in a free place renews the fallback that is used when the entity gets
        // stuck later.
        fields.old_origin = origin;
        return;
    }
    // The last free place is tried every time, but the costly search runs only about every second
    // time.
    if (TryUnstickAt(entity, fields.old_origin, "TestEntityPos") ||
        ((Com_Random() & 1) && SearchFreePlace(entity, origin)))
        return;
    fields.origin = origin;
    Con_DevWrite("player is stuck.\n");
}

bool IsHeldByWater(EdictFields& fields) {
    // The order matters: the first call also refreshes the water fields, and would be skipped
    // during a water jump if the flag were tested first.
    return SV_UpdateWaterLevel(fields) || fields.flags.Has(FLAG_WATER_JUMP);
}

void Walk(edict& entity) {
    if (!IsHeldByWater(entity.fields))
        SV_ApplyGravity(entity);
    SV_UnstickIfNeeded(entity);
    SV_StepWalk(entity);
}

void SV_SurfaceGravity(EdictFields& fields) {
    // Without a surface yet, the first probe goes 100 units straight up.
    if (fields.move_direction == Vec3{})
        fields.move_direction = {0, 0, SURFACE_PULL_DISTANCE};

    // Hull 0 is the one for points, so the trace ignores the size of the entity.
    const Hull& hull = sv_state.world_model->brush.hulls[0];
    TraceResult trace;
    SV_RecursiveHullCheck(hull, hull.first_clip_node, 0, 1, fields.origin, fields.origin + fields.move_direction,
                          trace);
    if (trace.fraction < 1) {
        // The next probe points into the surface that was hit, raised a little: a floor gives (0,
        // 0, -90) and a wall facing +x gives (-100, 0, 10).
        fields.move_direction = trace.plane_normal * -SURFACE_PULL_DISTANCE + Vec3{0, 0, SURFACE_PULL_LIFT};
        Con_Write(" %f %f %f vec\n", fields.move_direction.x, fields.move_direction.y, fields.move_direction.z);
        fields.flags.Clear(FLAG_ON_GROUND);
    }
}

void WalkOnSurface(edict& entity) {
    SV_SurfaceGravity(entity.fields);
    if (!IsHeldByWater(entity.fields))
        PullToward(entity, entity.fields.move_direction);
    SV_ApplyGravity(entity);
    SV_UnstickIfNeeded(entity);
    SV_StepWalk(entity);
}

void SV_RunToss(edict& entity) {
    EdictFields& fields = entity.fields;
    // An entity at rest costs nothing more, and stays put until something clears the flag.
    if (fields.flags.Has(FLAG_ON_GROUND))
        return;

    SV_ClampVelocity(fields);
    if (fields.move_type != MoveType::Fly && fields.move_type != MoveType::FlyMissile &&
        fields.move_type != MoveType::TossWithoutGravity)
        SV_ApplyGravity(entity);
    fields.angles += fields.angular_velocity * SV_FrameSeconds();
    const TraceResult trace = SV_ShoveEntity(entity, fields.velocity * SV_FrameSeconds());
    // Without a hit there is nothing to bounce off, and the touch may have removed the entity.
    if (trace.fraction == 1 || entity.free)
        return;

    const bool bounces = fields.move_type == MoveType::Bounce;
    // A factor of 1 only takes away the speed into the surface, while 1.5 also gives half of it
    // back. A bouncer that falls at 200 leaves the floor at 100. If it came down again at 100 it
    // would leave at 50, below the limit of 60, and come to rest.
    fields.velocity = SV_SlideVelocity(fields.velocity, trace.plane_normal, bounces ? BOUNCE_FACTOR : 1);
    if (trace.plane_normal.z > FLOOR_NORMAL_Z && (!bounces || fields.velocity.z < MIN_BOUNCE_SPEED)) {
        fields.flags.Set(FLAG_ON_GROUND);
        fields.ground_entity = *trace.ent;
        fields.velocity = fields.angular_velocity = {};
    }
    SV_NoteWaterChange(entity);
}

// The toss lets the entity think a second time, should the first think have asked for it.
void PullAndToss(edict& entity, Vec3 point) {
    PullToward(entity, point);
    if (SV_CallThink(entity))
        SV_RunToss(entity);
}

void Fall(edict& entity) {
    EdictFields& fields = entity.fields;
    // Read before the move, since landing changes the speed. With a gravity of 800, a fall faster
    // than 80 counts as hard.
    const bool falls_hard = fields.velocity.z < -HARD_LANDING_SECONDS * sv_gravity.value;
    SV_ApplyGravity(entity);
    SV_ClampVelocity(fields);
    SV_FlyMove(entity, SV_FrameSeconds());
    SV_AttachEdict(entity, Touches::Fire);

    if (falls_hard && fields.flags.Has(FLAG_ON_GROUND)) {
        PlaySound(entity, "demon/dland2.wav");
        if (SV_HasLocalClient() && extra_fx.value > 1)
            server_hooks.dust_puff(fields.origin - Vec3{0, 0, fields.maxs.z});
    }
}

// A monster is moved by its think function, unless it falls.
void SV_RunStep(edict& entity) {
    if (!entity.fields.flags.Has(FLAG_ON_GROUND | FLAG_FLY | FLAG_SWIM))
        Fall(entity);
    SV_CallThink(entity);
    if (!entity.free) // it may also have been removed as it landed
        SV_NoteWaterChange(entity);
}

// Leaves the linking to others: `SV_RunNoclip` does it for an entity and `SV_Physics_client` for a
// player.
void Drift(edict& entity) {
    entity.fields.origin += entity.fields.velocity * SV_FrameSeconds();
}

void SV_RunNoclip(edict& entity) {
    entity.fields.angles += entity.fields.angular_velocity * SV_FrameSeconds();
    Drift(entity);
    // Unlike the other movers' links, this one does not ask for touches to be fired.
    SV_AttachEdict(entity);
}

// A model pitches the other way than a view does.
Axes ModelAxes(Vec3 angles) {
    return Math_AnglesToVectors({-angles.x, angles.y, angles.z});
}

// `punch_angle` holds the leader's angles at the time of attachment, `view_offset` the offset then, and `view_angle`
// the difference in angles.
void SV_RunFollowRotating(edict& entity) {
    EdictFields& fields = entity.fields;
    const EdictFields& leader = fields.aim_entity->fields;
    Vec3 offset = fields.view_offset;
    // The offset is turned along with the leader. If that has gone from yaw 0 to 90 since the
    // attachment, an offset of 10 along x becomes 10 along y.
    if (leader.angles != fields.punch_angle) {
        const Axes then = ModelAxes(fields.punch_angle), now = ModelAxes(leader.angles);
        const Vec3 turned = then.forward * offset.x + then.right * offset.y + then.up * offset.z;
        offset = {Dot(turned, now.forward), Dot(turned, now.right), Dot(turned, now.up)};
    }
    fields.origin = leader.origin + offset;
    fields.angles = leader.angles + fields.view_angle;
    SV_AttachEdict(entity, Touches::Fire);
}

void SV_RunFollowOffset(edict& entity) {
    // Only the leader's position counts, so its turning has no effect here.
    entity.fields.origin = entity.fields.aim_entity->fields.origin + entity.fields.view_offset;
    SV_AttachEdict(entity, Touches::Fire);
}

// What an entity does after it has thought. Null for a movement type that it cannot have.
using Mover = void (*)(edict&);

// Pushers and steppers also yield null, because `RunEntity` handles them before it asks, and
// `SV_CanMove` names them itself.
Mover EntityMover(MoveType type) {
    switch (type) {
    case MoveType::None: return [](edict&) {};
    case MoveType::Walk: return Walk;
    case MoveType::Fly:
    case MoveType::Toss:
    case MoveType::FlyMissile:
    case MoveType::Bounce:
    case MoveType::TossWithoutGravity: return SV_RunToss;
    case MoveType::Noclip: return SV_RunNoclip;
    case MoveType::Follow: return SV_RunFollowRotating;
    case MoveType::FollowAtOffset: return SV_RunFollowOffset;
    case MoveType::PullToPoint: return [](edict& entity) { PullAndToss(entity, entity.fields.move_direction); };
    case MoveType::PullToAimEntity:
        return [](edict& entity) { PullAndToss(entity, entity.fields.aim_entity->fields.origin); };
    default: return nullptr;
    }
}

// Flying differs from `EntityMover`: a player slides along what it hits, where an entity goes
// through the toss code. The following and pulling types are refused.
Mover PlayerMover(MoveType type) {
    switch (type) {
    case MoveType::None:
    case MoveType::Walk:
    case MoveType::Toss:
    case MoveType::Bounce: return EntityMover(type);
    case MoveType::Fly: return [](edict& player) { SV_FlyMove(player, SV_FrameSeconds()); };
    case MoveType::Noclip: return Drift;
    case MoveType::SurfaceGravity: return WalkOnSurface;
    default: return nullptr;
    }
}

void RunEntity(edict& entity) {
    const MoveType type = entity.fields.move_type.Get();
    if (type == MoveType::Pusher)
        return SV_RunPusher(entity);
    if (type == MoveType::Step)
        return SV_RunStep(entity);

    // Chosen before the think, so a think that changes the movement type gets another mover only
    // in the next frame.
    const Mover move = EntityMover(type);
    if (!move)
        Host_Error("SV_Physics: bad movetype %i", static_cast<int>(type));
    if (SV_CallThink(entity))
        move(entity);
}

void SV_Physics_client(edict& player) {
    // Runs before the movement type is read, so a change made by the pre-think already counts in
    // this frame.
    SV_CallAs(player, progs_globals.pre_think_function);
    SV_ClampVelocity(player.fields);

    const MoveType type = player.fields.move_type.Get();
    const Mover move = PlayerMover(type);
    if (!move)
        Sys_Fatal("SV_Physics_client: bad movetype %i", static_cast<int>(type));
    if (!SV_CallThink(player))
        return;
    move(player);

    // Linked before the post-think, which therefore runs after the touches at the new place.
    SV_AttachEdict(player, Touches::Fire);
    SV_CallAs(player, progs_globals.post_think_function);
}

} // namespace

bool SV_CanMove(const edict& entity, bool is_player) {
    const MoveType type = entity.fields.move_type.Get();
    return is_player ? PlayerMover(type) != nullptr
                     : type == MoveType::Pusher || type == MoveType::Step || EntityMover(type);
}

void SV_Physics() {
    progs_globals.other_entity = {};
    SV_CallAs(sv_edicts[0], progs_globals.frame_start_function);

    // The count is read again on each round, so entities that are added during the frame get their
    // turn too.
    for (int number = 0; number < sv_edicts.count; number++) {
        edict& entity = sv_edicts[number];
        // Relinks entities even if they stand still, so that they touch triggers again. It comes
        // before the test of `free` because a touch may remove the entity.
        if (progs_globals.retouch_count != 0)
            SV_AttachEdict(entity, Touches::Fire);
        if (entity.free)
            continue;
        // Edict 0 is the world and the player edicts follow it: with room for 4 players, edicts 1
        // to 4 belong to slots 0 to 3. Those of inactive slots are left alone.
        if (number == 0 || number > SV_PlayerRoom())
            RunEntity(entity);
        else if (sv_persist.clients[number - 1].active)
            SV_Physics_client(entity);
    }

    if (progs_globals.retouch_count != 0)
        progs_globals.retouch_count--;
    sv_state.time += host_frame_seconds;
}
