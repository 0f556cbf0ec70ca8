// The slide move, stair stepping, and the touches of a collision.
#include "server/slide_move.h"

#include "core/error.h"
#include "server/collision.h"
#include "server/cvars.h"
#include "server/game_calls.h"
#include "server/hooks.h"
#include "server/physics.h"

namespace {

// Moves boxes through the world by sweeping them and reacting to what they hit. SV_ShoveEntity
// makes one sweep, while SV_FlyMove makes up to four, bending the velocity along each plane met.
// SV_StepWalk runs the slide first and, when a wall was in the way, has ClimbStep replay the frame
// from its start at step height. Results travel through the entity's own origin and velocity, so
// each retry has to put back what the one before it changed.
constexpr int MAX_BUMPS = 4;
constexpr float STOP_SPEED = 0.1f;
constexpr int BLOCKED_SOLID = BLOCKED_FLOOR | BLOCKED_WALL;
// BLOCKED_SOLID is 1 | 2 = 3 and this is 3 | 4 = 7. Both hold the wall bit, so SV_StepWalk goes on
// to consider a step after either.
constexpr int BLOCKED_STUCK = BLOCKED_SOLID | BLOCKED_CORNER;

constexpr Vec3 FREEING_NUDGES[] = {{2, 0, 0}, {0, 2, 0},  {-2, 0, 0}, {0, -2, 0},
                                   {2, 2, 0}, {-2, 2, 0}, {2, -2, 0}, {-2, -2, 0}};
constexpr float FREEING_SECONDS = 0.1f;
// A nudge shifts the box by at most 2 on an axis, so passing 4 takes more than 2 from the slide
// itself.
constexpr float FREED_DISTANCE = 4;

bool RaisesDust(const EdictFields& mover, const EdictFields& other) {
    const auto is_odd = [](const EdictFields& fields) { return Com_TruncateToInt(fields.solid.value) & 1; };
    if (mover.move_type == MoveType::None || other.move_type == MoveType::None || is_odd(mover) || is_odd(other) ||
        mover.flags.Has(FLAG_ON_GROUND | FLAG_CLIENT | FLAG_IN_WATER | FLAG_NO_TARGET))
        return false;
    const auto sum = [](Vec3 v) { return v.x + v.y + v.z; };
    // The components are summed with their signs, so (100, -100, 0) counts as no motion. The inner
    // truncation matters too: sums of 1.6 and -0.5 give trunc(1 - 0.5) = 0 and no dust.
    return std::trunc(std::trunc(sum(mover.velocity)) + sum(other.velocity)) > 0;
}

void ShowImpact(const EdictFields& mover, const EdictFields& other) {
    for (const Vec3 point : {(mover.origin + other.origin) * 0.5f, mover.origin, other.origin})
        server_hooks.dust_puff(point);
    if (mover.classname == "spike")
        server_hooks.ricochet(mover.origin);
}

void Touch(const edict& self, const edict& other) {
    if (self.fields.touch && self.fields.solid != Solid::Not)
        SV_CallOnContact(self, other, self.fields.touch);
}

// Each side's conditions are read just before its own call, so what the mover's touch function
// does to the other entity decides whether the other's still runs.
void SV_TouchPair(const edict& mover, const edict& other) {
    Touch(mover, other);
    Touch(other, mover);
    if (SV_HasLocalClient() && extra_fx.IsOn() && RaisesDust(mover.fields, other.fields))
        ShowImpact(mover.fields, other.fields);
}

// The slide along one of the planes that leads into none of the others.
std::optional<Vec3> SlideAlongOne(Vec3 velocity, std::span<const Vec3> planes) {
    for (const Vec3& plane : planes) {
        const Vec3 slide = SV_SlideVelocity(velocity, plane);
        // The plane itself is skipped by address, because rounding can leave the slide pointing
        // very slightly into it. With a single plane nothing else can object, so that slide is
        // always accepted.
        const auto enters = [&](const Vec3& other) { return &other != &plane && Dot(slide, other) < 0; };
        if (std::none_of(planes.begin(), planes.end(), enters))
            return slide;
    }
    return std::nullopt;
}

Vec3 Level(Vec3 v) {
    return {v.x, v.y, 0};
}

// The larger of the distances on x and on y.
float LevelDistance(Vec3 a, Vec3 b) {
    return std::max(std::abs(a.x - b.x), std::abs(a.y - b.y));
}

// Rounding can wedge a box between slanted planes, which a small nudge gets it past. `wall_normal` is given that of the
// last wall that any try met, so that the friction goes by the wall along which the freed box slides.
int SV_TryFreeMove(edict& entity, Vec3 old_velocity, Vec3& wall_normal) {
    EdictFields& fields = entity.fields;
    const Vec3 start = fields.origin;
    for (const Vec3 nudge : FREEING_NUDGES) {
        SV_ShoveEntity(entity, nudge);
        // Set again for every nudge, since the slide before it has changed the velocity. The
        // vertical part is dropped to keep the tries level.
        fields.velocity = Level(old_velocity);
        const int blocked = SV_FlyMove(entity, FREEING_SECONDS, &wall_normal);
        if (LevelDistance(fields.origin, start) > FREED_DISTANCE)
            return blocked;
        // Only the origin goes back here. The next nudge, or the way down in ClimbStep, links the
        // box at its place again.
        fields.origin = start;
    }
    fields.velocity = {};
    return BLOCKED_STUCK;
}

// The more squarely a walker faces a wall, the slower it slides along it.
void SV_WallSlideFriction(EdictFields& fields, Vec3 normal) {
    // Friction begins where the view is within 60 degrees of straight into the wall. Looking
    // straight in, the dot product is -1 and facing is -0.5, so half of the speed along the wall
    // is left; at a dot product of -0.75 it is three quarters.
    const float facing = Dot(normal, Math_AnglesToVectors(fields.view_angle).forward) + 0.5f;
    if (facing >= 0)
        return;
    const Vec3 along = (fields.velocity - normal * Dot(normal, fields.velocity)) * (1 + facing);
    // The vertical speed is kept, so that friction on a wall neither slows a fall nor cuts a rise.
    fields.velocity = {along.x, along.y, fields.velocity.z};
}

// Repeats the frame's move a step higher and comes down again. False when that does not end on a floor.
bool ClimbStep(edict& entity, Vec3 start, Vec3 start_velocity, Vec3 wall_normal) {
    EdictFields& fields = entity.fields;
    const float seconds = SV_FrameSeconds();
    fields.origin = start;
    SV_ShoveEntity(entity, {0, 0, sv_stepsize.value});

    // The upward or downward speed is left out here and made up for on the way down.
    fields.velocity = Level(start_velocity);
    int blocked = SV_FlyMove(entity, seconds, &wall_normal);
    // Blocked with almost no level progress means that the box is wedged, not merely slowed by a
    // wall.
    if (blocked && LevelDistance(fields.origin, start) < TRACE_EPSILON)
        blocked = SV_TryFreeMove(entity, start_velocity, wall_normal);
    if (blocked & BLOCKED_WALL)
        SV_WallSlideFriction(fields, wall_normal);

    // Takes back the step and adds the frame's own vertical travel: with a step of 18, a vertical
    // speed of -20 and 0.05 seconds, it goes -1 - 18 = -19.
    const TraceResult down = SV_ShoveEntity(entity, {0, 0, start_velocity.z * seconds - sv_stepsize.value});
    // Too steep a landing fails the climb. The box is left where it came down, and the caller has
    // to restore it.
    if (down.plane_normal.z <= FLOOR_NORMAL_Z)
        return false;
    if (fields.solid == Solid::Brush && down.ent) {
        fields.flags.Set(FLAG_ON_GROUND);
        fields.ground_entity = *down.ent;
    }
    return true;
}

// The missile test comes first, so a flying missile sweeps as one whatever its solidity.
SweepType SweepTypeOf(const EdictFields& fields) {
    if (fields.move_type == MoveType::FlyMissile)
        return SweepType::Missile;
    return fields.solid == Solid::Not || fields.solid == Solid::Trigger ? SweepType::NoMonsters : SweepType::Normal;
}

} // namespace

// For a velocity of (100, 0, -50) on a floor with normal (0, 0, 1), a bounce of 1 gives (100, 0,
// 0), and 1.5 gives (100, 0, 25).
Vec3 SV_SlideVelocity(Vec3 velocity, Vec3 normal, float bounce) {
    const Vec3 slide = velocity - normal * (Dot(velocity, normal) * bounce);
    // Clearing the tiny remainders lets a velocity become exactly zero, which ends the loop in
    // SV_FlyMove.
    const auto settled = [](float speed) { return std::abs(speed) < STOP_SPEED ? 0 : speed; };
    return {settled(slide.x), settled(slide.y), settled(slide.z)};
}

TraceResult SV_ShoveEntity(edict& entity, Vec3 move) {
    EdictFields& fields = entity.fields;
    const TraceResult trace = SV_SweepEntity(entity, fields.origin, fields.origin + move, SweepTypeOf(fields));
    fields.origin = trace.end_pos;
    // Linking comes after the origin is set, since the entity is found by its linked place. The
    // triggers it now overlaps fire before the touch with what stopped it.
    SV_AttachEdict(entity, Touches::Fire);
    if (trace.ent)
        SV_TouchPair(entity, *trace.ent);
    return trace;
}

int SV_FlyMove(edict& entity, float seconds, Vec3* wall_normal) {
    EdictFields& fields = entity.fields;
    const Vec3 first_velocity = fields.velocity;
    // The velocity with which the box last really moved. Slides are worked out from it rather than
    // from the last slide, so that all planes met on the spot are judged against the same
    // approach.
    Vec3 bump_velocity = fields.velocity;
    std::array<Vec3, MAX_BUMPS> planes; // met since the entity last moved
    size_t plane_count = 0;
    int blocked = 0;

    for (int bump = 0; bump < MAX_BUMPS && fields.velocity != Vec3{}; bump++) {
        const TraceResult trace = SV_SweepEntity(entity, fields.origin, fields.origin + fields.velocity * seconds);
        // Inside solid all the way there is no plane to slide along, so the entity just stops.
        if (trace.all_solid) {
            fields.velocity = {};
            return BLOCKED_SOLID;
        }
        if (trace.fraction > 0) {
            fields.origin = trace.end_pos;
            bump_velocity = fields.velocity;
            // Planes met before the box moved on no longer confine it.
            plane_count = 0;
        }
        if (trace.fraction == 1)
            break;
        if (!trace.ent)
            Sys_Fatal("SV_FlyMove: !trace.ent");

        // Only floors and exactly vertical planes set a bit. A slope with a normal z of 0.5, or a
        // ceiling, bends the velocity but is not reported.
        if (trace.plane_normal.z > FLOOR_NORMAL_Z) {
            blocked |= BLOCKED_FLOOR;
            fields.flags.Set(FLAG_ON_GROUND);
            fields.ground_entity = *trace.ent;
        } else if (trace.plane_normal.z == 0) {
            blocked |= BLOCKED_WALL;
            if (wall_normal)
                *wall_normal = trace.plane_normal;
        }
        SV_TouchPair(entity, *trace.ent);
        // The touch functions may have freed the entity, and then its velocity must not be worked
        // on further.
        if (entity.free)
            break;

        // Leaves the time not yet used: of 0.1 seconds, a hit at fraction 0.25 leaves 0.075 for
        // the next bump.
        seconds -= seconds * trace.fraction;
        // Each bump adds at most one plane, so the array of MAX_BUMPS cannot overflow.
        planes[plane_count++] = trace.plane_normal;
        if (const std::optional<Vec3> slide = SlideAlongOne(bump_velocity, {planes.data(), plane_count})) {
            fields.velocity = *slide;
        } else if (plane_count == 2) {
            // Two planes that rule out each other's slides leave only the line where they meet.
            // Walls with normals (-1, 0, 0) and (0, -1, 0) give (0, 0, 1), so a level velocity
            // into that corner becomes zero.
            const Vec3 crease = Cross(planes[0], planes[1]);
            fields.velocity = crease * Dot(fields.velocity, crease);
        } else {
            // Three or more planes that no single slide satisfies leave no way out.
            fields.velocity = {};
            return BLOCKED_STUCK;
        }

        // Turning back would make the entity quiver in a corner.
        if (Dot(fields.velocity, first_velocity) <= 0)
            fields.velocity = {};
    }
    return blocked;
}

void SV_StepWalk(edict& entity) {
    EdictFields& fields = entity.fields;
    const bool was_on_ground = fields.flags.Has(FLAG_ON_GROUND);
    // The slide sets the flag again if it meets a floor, so the old value has to be read first.
    fields.flags.Clear(FLAG_ON_GROUND);

    const Vec3 start = fields.origin, start_velocity = fields.velocity;
    Vec3 wall_normal;
    if (!(SV_FlyMove(entity, SV_FrameSeconds(), &wall_normal) & BLOCKED_WALL))
        return;
    // Steps are climbed from the ground or in water; a walker in mid-air keeps the plain slide.
    if ((!was_on_ground && fields.water_level == 0) || fields.move_type != MoveType::Walk || sv_nostep.IsOn() ||
        fields.flags.Has(FLAG_WATER_JUMP))
        return;

    // The outcome of the plain slide, which stands if the climb does not end on a floor.
    const Vec3 level_origin = fields.origin, level_velocity = fields.velocity;
    if (!ClimbStep(entity, start, start_velocity, wall_normal)) {
        fields.origin = level_origin;
        fields.velocity = level_velocity;
    }
}
