// Pushers carry their riders and shove what they meet; when something cannot give way, the whole move is undone.
#include "server/pushers.h"

#include "server/collision.h"
#include "server/game_calls.h"
#include "server/physics.h"
#include "server/slide_move.h"

namespace {

struct Placement {
    edict* entity = nullptr;
    Vec3 origin, angles;
};

// Where the entities that the running push has moved were before. Pushes never nest.
std::array<Placement, MAX_EDICTS> moved_list;

// One step of a pusher, which either moves or turns.
struct Push {
    Vec3 move, turn;
    float seconds = 0;

    bool Turns() const { return turn != Vec3{}; }
};

bool CanBePushed(const EdictFields& fields) {
    return fields.move_type != MoveType::None && fields.move_type != MoveType::Pusher &&
           fields.move_type != MoveType::Noclip && fields.move_type != MoveType::Follow;
}

// Unlike for touches, boxes that only meet face to face are apart.
bool Intrudes(const EdictFields& fields, Vec3 mins, Vec3 maxs) {
    return fields.abs_min.x < maxs.x && fields.abs_min.y < maxs.y && fields.abs_min.z < maxs.z &&
           fields.abs_max.x > mins.x && fields.abs_max.y > mins.y && fields.abs_max.z > mins.z;
}

bool Rides(const EdictFields& fields, const edict& pusher) {
    return fields.ground_entity == pusher && fields.flags.Has(FLAG_ON_GROUND);
}

bool IsSolid(const EdictFields& fields) {
    const Solid solid = fields.solid.Get();
    return solid == Solid::Box || solid == Solid::SlideBox || solid == Solid::Brush;
}

// Takes an entity along. False when it ends up stuck.
bool Carry(edict& pusher, const Push& push, edict& entity) {
    Vec3 move = push.move;
    if (push.Turns()) {
        const Vec3 arm = entity.fields.origin - pusher.fields.origin;
        move = Math_IntoFrame(Math_AnglesToVectors(-push.turn), arm) - arm;
    } else if (!IsSolid(pusher.fields)) {
        return true;
    }

    const FloatEnum<Solid> solid = pusher.fields.solid;
    pusher.fields.solid = Solid::Not;
    SV_ShoveEntity(entity, move);
    pusher.fields.solid = solid;
    if (SV_IsStuck(entity))
        return false;
    entity.fields.angles += push.turn;
    return true;
}

// A point stays where it is stuck, and a corpse collapses into one; anything else stops the pusher.
bool GiveWay(EdictFields& fields) {
    if (fields.mins.x == fields.maxs.x)
        return true;
    if (fields.solid != Solid::Not && fields.solid != Solid::Trigger)
        return false;
    fields.maxs = fields.mins = {0, 0, fields.mins.z};
    return true;
}

// The last of `moved` is the entity that blocked the push.
void Undo(const Placement& before, const Push& push, std::span<const Placement> moved) {
    edict &pusher = *before.entity, &blocker = *moved.back().entity;
    blocker.fields.origin = moved.back().origin;
    SV_AttachEdict(blocker, Touches::Fire);

    pusher.fields.origin = before.origin;
    pusher.fields.angles = before.angles;
    pusher.fields.local_time -= push.seconds;
    SV_AttachEdict(pusher);
    if (pusher.fields.blocked)
        SV_CallOnContact(pusher, blocker, pusher.fields.blocked);

    for (const Placement& placement : moved) {
        placement.entity->fields.origin = placement.origin;
        if (push.Turns())
            placement.entity->fields.angles = placement.angles;
        SV_AttachEdict(*placement.entity);
    }
}

void RunPush(edict& pusher, const Push& push) {
    EdictFields& fields = pusher.fields;
    const Placement before{&pusher, fields.origin, fields.angles};
    fields.origin += push.move;
    fields.angles += push.turn;
    fields.local_time += push.seconds;
    SV_AttachEdict(pusher);

    const Vec3 mins = fields.abs_min, maxs = fields.abs_max;
    size_t moved_count = 0;
    for (edict& entity : ED_InUse(1)) {
        if (!CanBePushed(entity.fields))
            continue;
        if (!Rides(entity.fields, pusher) && !(Intrudes(entity.fields, mins, maxs) && SV_IsStuck(entity)))
            continue;

        if (entity.fields.move_type != MoveType::Walk)
            entity.fields.flags.Clear(FLAG_ON_GROUND);
        moved_list[moved_count++] = {&entity, entity.fields.origin, entity.fields.angles};
        if (!Carry(pusher, push, entity) && !GiveWay(entity.fields))
            return Undo(before, push, {moved_list.data(), moved_count});
    }
}

} // namespace

void SV_RunPusher(edict& pusher) {
    EdictFields& fields = pusher.fields;
    const float frame = SV_FrameSeconds();
    const float old_time = fields.local_time, think_time = fields.next_think;

    // A move ends exactly when its think is due, so that a door stops where it should.
    const float seconds = think_time >= old_time + frame ? frame : std::max(think_time - old_time, 0.0f);
    if (fields.angular_velocity != Vec3{} && fields.classname != "misc_teleporttrain")
        RunPush(pusher, {.turn = fields.angular_velocity * frame, .seconds = frame});
    else if (fields.velocity == Vec3{})
        fields.local_time += seconds;
    else if (seconds != 0)
        RunPush(pusher, {.move = fields.velocity * seconds, .seconds = seconds});

    if (old_time < think_time && think_time <= fields.local_time)
        SV_ThinkAt(pusher, sv_state.time);
}
