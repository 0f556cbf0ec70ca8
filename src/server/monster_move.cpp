// Monster steps, and the choice of a new direction when the way is blocked.
#include "server/monster_move.h"

#include "core/random.h"
#include "server/collision.h"
#include "server/cvars.h"
#include "server/progs/edict.h"

#include <numbers>
#include <optional>

namespace {

// A flier tries to stay between these heights above its enemy.
constexpr float HOVER_LOW = 30, HOVER_HIGH = 40, HOVER_STEP = 8;

// Lies outside the yaws that are tried, so it cannot be mistaken for one of them.
constexpr float NO_DIRECTION = -1;
constexpr int DIRECTION_COUNT = 8;
constexpr float DIRECTION_STEP = 45;
constexpr float CHASE_DEAD_ZONE = 10; // a goal nearer than this on an axis gives no direction on it

Vec3 Up(float height) {
    return {0, 0, height};
}

// On the height of the box's bottom.
std::array<Vec3, 4> BottomCorners(const EdictFields& fields) {
    const Vec3 low = fields.origin + fields.mins, high = fields.origin + fields.maxs;
    // The first and last corners must stay opposite ones, since `SV_HasFloorUnder` averages them
    // to find the middle.
    return {{low, {low.x, high.y, low.z}, {high.x, low.y, low.z}, {high.x, high.y, low.z}}};
}

std::optional<float> FloorHeightBelow(const edict& entity, Vec3 point) {
    // Looks two steps down, so with a step size of 18 a floor more than 36 below counts as none.
    const TraceResult trace = SV_SweepPoint(point, point - Up(2 * sv_stepsize.value), SweepType::NoMonsters, &entity);
    if (trace.fraction == 1)
        return std::nullopt;
    return trace.end_pos.z;
}

float HoverCorrection(const EdictFields& fields) {
    const float height = fields.origin.z - fields.enemy->fields.origin.z;
    // Sinks by 8 when 50 above the enemy, climbs by 8 when 20 above it, and keeps its height at
    // 35.
    return height > HOVER_HIGH ? -HOVER_STEP : height < HOVER_LOW ? HOVER_STEP : 0;
}

bool TryFlyingStep(edict& entity, Vec3 move) {
    EdictFields& fields = entity.fields;
    const Vec3 level_end = fields.origin + move;
    const bool has_enemy = !fields.enemy.IsWorld();
    // The move with the height correction is tried first. If something blocks it, the level move
    // gets a chance, and it must then be free along its whole length.
    TraceResult trace = SV_SweepEntity(entity, fields.origin, level_end + Up(has_enemy ? HoverCorrection(fields) : 0));
    if (trace.fraction != 1 && has_enemy)
        trace = SV_SweepEntity(entity, fields.origin, level_end);
    // A swimmer is also refused a free way that would end in open air.
    if (trace.fraction != 1 || (fields.flags.Has(FLAG_SWIM) && SV_PointContents(trace.end_pos) == CONTENTS_EMPTY))
        return false;
    fields.origin = trace.end_pos;
    return true;
}

bool TryWalkingStep(edict& entity, Vec3 move) {
    EdictFields& fields = entity.fields;
    const Vec3 from = fields.origin, step = Up(sv_stepsize.value);
    // One downward sweep finds steps both up and down: from height 100 with a step size of 18 it
    // runs from 118 to 82.
    const Vec3 top = from + move + step, bottom = top - 2 * step;

    TraceResult trace = SV_SweepEntity(entity, top, bottom);
    // Under a low ceiling the raised start is solid although there is room below, so the sweep is
    // repeated from the unraised height.
    if (trace.start_solid && !trace.all_solid)
        trace = SV_SweepEntity(entity, top - step, bottom);
    if (trace.all_solid || trace.start_solid)
        return false;

    // A monster that has lost its footing may move on, and fall.
    const bool partial_ground = fields.flags.Has(FLAG_PARTIAL_GROUND);
    if (trace.fraction == 1) {
        if (partial_ground) {
            fields.origin += move;
            // Without this flag `SV_RunStep` lets the monster fall in the next frame.
            fields.flags.Clear(FLAG_ON_GROUND);
        }
        return partial_ground;
    }

    // The entity is moved before the floor test, because `SV_HasFloorUnder` looks at its current
    // origin. The move is undone when a corner hangs over a drop, unless the footing was lost
    // already.
    fields.origin = trace.end_pos;
    if (!SV_HasFloorUnder(entity)) {
        if (!partial_ground)
            fields.origin = from;
        return partial_ground;
    }
    fields.flags.Clear(FLAG_PARTIAL_GROUND);
    fields.ground_entity = *trace.ent;
    return true;
}

// True when the way is free, even if the entity must turn further before it takes the step.
bool SV_StepTowardYaw(edict& entity, float yaw, float distance) {
    EdictFields& fields = entity.fields;
    // Stays set when the step fails, so a caller that tries several yaws must put back the one it
    // wants.
    fields.yaw_goal = yaw;
    SV_TurnTowardIdealYaw(entity);

    const Vec3 from = fields.origin;
    const bool free = SV_TryMonsterStep(entity, SV_MoveAlongYaw(yaw, distance), false);
    // The step is taken back when the difference lies between 45 and 315, yet the result stays
    // true, so that the caller does not look for another way during the turn. A yaw of 350 with a
    // goal of 10 leaves 340, really 20, and the step stands.
    const float turn_left = fields.angles[YAW] - fields.yaw_goal;
    if (turn_left > DIRECTION_STEP && turn_left < 360 - DIRECTION_STEP)
        fields.origin = from;
    // Linked once, after the origin is final, which is why the step above was told not to relink.
    SV_AttachEdict(entity, Touches::Fire);
    return free;
}

float AxisDirection(float offset, float positive_yaw) {
    // On the y axis, with a positive yaw of 90, an offset of 50 gives 90, -50 gives 270 and 5
    // gives no direction.
    return offset > CHASE_DEAD_ZONE ? positive_yaw : offset < -CHASE_DEAD_ZONE ? positive_yaw + 180 : NO_DIRECTION;
}

// The last is not a true diagonal, but games are tuned on it.
float DiagonalToward(Vec3 offset) {
    if (offset.x > 0)
        return offset.y > 0 ? 45 : 315;
    return offset.y > 0 ? 135 : 215;
}

void SV_PickChaseDirection(edict& entity, const edict& goal, float distance) {
    // Cut down to a multiple of 45: a goal of 100 gives an old direction of 90 and a turnaround of
    // 270.
    const float old = Math_WrapAngle(std::trunc(entity.fields.yaw_goal / DIRECTION_STEP) * DIRECTION_STEP);
    const float turnaround = Math_WrapAngle(old - 180);
    // Trying a direction also turns and moves the entity, so the search must end at the first
    // success.
    const auto advances = [&](float yaw) {
        return yaw != NO_DIRECTION && yaw != turnaround && SV_StepTowardYaw(entity, yaw, distance);
    };

    const Vec3 offset = goal.fields.origin - entity.fields.origin;
    float first = AxisDirection(offset.x, 0), second = AxisDirection(offset.y, 90);
    if (first != NO_DIRECTION && second != NO_DIRECTION && advances(DiagonalToward(offset)))
        return;

    // The y axis comes first when the goal is farther away along it, and otherwise on a coin toss.
    if ((Com_Random() & 1) || std::trunc(std::abs(offset.y)) > std::trunc(std::abs(offset.x)))
        std::swap(first, second);
    if (advances(first) || advances(second) || advances(old))
        return;

    const bool ascending = Com_Random() & 1;
    // Runs from 0 up to 315 or back down, by chance. The turnaround is skipped here and kept as
    // the last resort.
    for (int i = 0; i < DIRECTION_COUNT; i++) {
        if (advances(DIRECTION_STEP * static_cast<float>(ascending ? i : DIRECTION_COUNT - 1 - i)))
            return;
    }
    if (SV_StepTowardYaw(entity, turnaround, distance))
        return;

    // Every failed try has overwritten the goal. A monster that also lacks a floor is marked, so
    // that `TryWalkingStep` lets it leave the ledge.
    entity.fields.yaw_goal = old;
    if (!SV_HasFloorUnder(entity))
        entity.fields.flags.Set(FLAG_PARTIAL_GROUND);
}

bool SV_WithinReach(const EdictFields& fields, const EdictFields& goal, float distance) {
    return BoxesOverlap(fields.abs_min - Splat(distance), fields.abs_max + Splat(distance), goal.abs_min, goal.abs_max);
}

} // namespace

bool SV_HasFloorUnder(const edict& entity) {
    const std::array<Vec3, 4> corners = BottomCorners(entity.fields);
    // The cheap test comes first: with solid world one unit below all four corners, no sweeps are
    // needed.
    const auto rests_on_world = [](Vec3 corner) { return SV_PointContents(corner - Up(1)) == CONTENTS_SOLID; };
    if (std::all_of(corners.begin(), corners.end(), rests_on_world))
        return true;

    const std::optional<float> middle = FloorHeightBelow(entity, (corners.front() + corners.back()) * 0.5f);
    return middle && std::all_of(corners.begin(), corners.end(), [&](Vec3 corner) {
               const std::optional<float> height = FloorHeightBelow(entity, corner);
               // Only a drop counts against a corner. With the middle at 64 and a step size of 18,
               // a corner at 40 fails and one at 50 passes.
               return height && *middle - *height <= sv_stepsize.value;
           });
}

bool SV_TryMonsterStep(edict& entity, Vec3 move, bool relink) {
    const bool flies = entity.fields.flags.Has(FLAG_FLY | FLAG_SWIM);
    const bool moved = flies ? TryFlyingStep(entity, move) : TryWalkingStep(entity, move);
    if (moved && relink)
        SV_AttachEdict(entity, Touches::Fire);
    return moved;
}

Vec3 SV_MoveAlongYaw(float yaw, float distance) {
    const double radians = yaw * (2 * std::numbers::pi) / 360;
    return Vec3{static_cast<float>(std::cos(radians)), static_cast<float>(std::sin(radians)), 0} * distance;
}

void SV_TurnTowardIdealYaw(edict& entity) {
    EdictFields& fields = entity.fields;
    const float current = Math_WrapAngle(fields.angles[YAW]);
    if (current == fields.yaw_goal)
        return;

    float turn = fields.yaw_goal - current;
    // Takes the shorter way round: from 350 to a goal of 10 the difference of -340 becomes 20,
    // which is then limited to the turn speed.
    if (turn >= 180)
        turn -= 360;
    else if (turn <= -180)
        turn += 360;
    turn = turn > 0 ? std::min(turn, fields.yaw_turn_speed) : std::max(turn, -fields.yaw_turn_speed);
    fields.angles[YAW] = Math_WrapAngle(current + turn);
}

bool SV_StepToGoal(edict& entity, float distance) {
    const EdictFields& fields = entity.fields;
    if (!fields.flags.Has(FLAG_ON_GROUND | FLAG_FLY | FLAG_SWIM))
        return false;

    const edict& goal = *fields.goal_entity;
    if (!fields.enemy.IsWorld() && SV_WithinReach(fields, goal.fields, distance))
        return true;

    // About one step in four picks a new direction even if the old one is free, so a monster does
    // not run straight past its goal for long.
    const bool reconsiders = (Com_Random() & 3) == 1;
    if (reconsiders || !SV_StepTowardYaw(entity, fields.yaw_goal, distance))
        SV_PickChaseDirection(entity, goal, distance);
    return true;
}
