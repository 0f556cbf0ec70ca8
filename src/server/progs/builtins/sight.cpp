// The builtins that look through the world: traces, visibility, aiming and the reach of a blast.
#include "core/console.h"
#include "core/host_state.h"
#include "resources/model.h"
#include "server/collision.h"
#include "server/cvars.h"
#include "server/progs/builtins/builtins.h"
#include "server/progs/builtins/call.h"
#include "server/server.h"

namespace {

// Answers the program's questions about what lies between two points, using sweeps through the
// world and the leaf visibility of its model. Results go back as a return value or, for
// PF_TraceSegment, as a set of trace globals. PF_PickVisibleClient keeps its chosen client and
// that client's visibility row between calls, so callers within one interval share them.
// PF_RadiusDamage also acts: it calls back into the program for each target that Hurt finds
// damaged.
constexpr double CHECK_CLIENT_INTERVAL = 0.1;
// A sweep that ends a hair short of the target still counts as a clear view.
constexpr float NEARLY_ALL_THE_WAY = 0.99999f;
constexpr float AIM_HEIGHT = 20;
constexpr float AIM_RANGE = 2048;
constexpr double BLAST_EXTRA_RADIUS = 40;

// What the client that monsters look for in this interval can see.
Bytes check_client_pvs;

const BspLeaf& EyeLeaf(const edict& entity) {
    return Mod_PointInLeaf(entity.fields.origin + entity.fields.view_offset, *sv_state.world_model);
}

bool IsAlive(const edict& entity) {
    return !entity.free && entity.fields.health > 0;
}

// The next client that can be a target; the same one when there is no other.
int PF_CycleCheckClient(int previous) {
    const int players = SV_PlayerRoom();
    // The loop below ends when it comes round to this number, so it must lie within 1 to players;
    // a 0 would never be met again.
    previous = Com_Clamp(previous, 1, players);
    int number = previous;
    do {
        // With 4 players and a previous 3 the order is 4, 1, 2 and finally 3, since 4 % 4 + 1 is
        // 1.
        number = number % players + 1;
    } while (number != previous && (!IsAlive(sv_edicts[number]) || sv_edicts[number].fields.flags.Has(FLAG_NO_TARGET)));

    const ByteSpan row = Mod_LeafVisibility(EyeLeaf(sv_edicts[number]), *sv_state.world_model);
    // The row is copied, so CheckClientSees tests against what the client saw at the time of the
    // pick, even if it has moved since.
    check_client_pvs.assign(row.begin(), row.end());
    return number;
}

bool CheckClientSees(const edict& entity) {
    // Leaf 0 has no bit in a row: leaf 1 is bit 0, and leaf 0 comes out as -1, which the next line
    // turns into false.
    const auto bit = static_cast<int>(&EyeLeaf(entity) - sv_state.world_model->brush.leaves.data()) - 1;
    return bit >= 0 && bit / 8 < std::ssize(check_client_pvs) && Mod_RowHasBit(check_client_pvs, bit);
}

bool IsVisible(const edict& target, const edict& viewer) {
    const TraceResult trace = SV_SweepPoint(viewer.fields.origin, target.fields.origin, SweepType::NoMonsters, &target);
    // A line that passed through both open space and water counts as blocked, even if it got all
    // the way.
    const bool crosses_water_surface = trace.in_open && trace.in_water;
    return !crosses_water_surface && (trace.fraction > NEARLY_ALL_THE_WAY || trace.ent == &target);
}

bool DrawsAim(const edict& target, const edict& shooter) {
    // Team 0 stands for no team, so two entities that both have 0 are not teammates.
    const bool is_teammate = teamplay.IsOn() && shooter.fields.team > 0 && shooter.fields.team == target.fields.team;
    return target.fields.takes_damage == TakesDamage::Aim && !is_teammate;
}

// The target in plain view that is nearest to the line of fire, if any is within sv_aim of it.
const edict* BestTarget(const edict& shooter, Vec3 start, Vec3 forward) {
    const edict* best = nullptr;
    // Starting at sv_aim makes the limit and the best score so far one test. For a unit forward
    // vector the score is the cosine of the angle off the line of fire: 1 is dead ahead, 0 is
    // square to it.
    float best_score = sv_aim.value;
    for (const edict& target : ED_InUse(1)) {
        if (&target == &shooter || !DrawsAim(target, shooter))
            continue;
        const Vec3 center = target.fields.Center();
        const float score = Dot(Normalized(center - start), forward);
        // The score is compared first, so the sweep is run only for a candidate that would win.
        if (score >= best_score && SV_SweepPoint(start, center, SweepType::Normal, &shooter).ent == &target) {
            best = &target;
            best_score = score;
        }
    }
    return best;
}

bool PF_DamageReachable(const edict& target, const edict& inflictor) {
    const edict* self = &*progs_globals.self_entity;
    const Vec3 from = target.fields.origin, to = inflictor.fields.origin;
    // A pusher gets an extra chance: a bare line that reaches the inflictor, or is stopped by the
    // target itself, is enough. Failing that, it must pass the box sweep like the rest.
    if (target.fields.move_type == MoveType::Pusher) {
        const TraceResult line = SV_SweepPoint(from, to, SweepType::NoMonsters, self);
        if (line.fraction == 1 || line.ent == &target)
            return true;
    }
    return SV_SweepBox(from, target.fields.mins, target.fields.maxs, to, SweepType::NoMonsters, self).fraction == 1;
}

// Holds references, so it must not outlive the builtin call that fills it.
struct Blast {
    const edict& inflictor;
    const edict& attacker;
    int damage;
    float function_number;
};

void Hurt(const edict& target, double distance, const Blast& blast) {
    // Half a point is lost per unit of distance: damage 120 at distance 100 leaves 70, or 35 if
    // the target is the attacker.
    int points = Com_TruncateToInt(blast.damage - distance * 0.5);
    if (&target == &blast.attacker)
        points /= 2;
    if (points <= 0 || !PF_DamageReachable(target, blast.inflictor))
        return;
    if (target.fields.classname == "monster_shambler")
        points /= 2;

    Con_Write("T_Damage %f\n", blast.function_number);
    // These are the words from which builtins read their own parameters, so the call overwrites
    // those of PF_RadiusDamage. That is why it gathers them in a Blast before the first target.
    auto& parms = progs_globals.parm_words;
    parms[0][0].Set(EntityRef(target));
    parms[1][0].Set(EntityRef(blast.inflictor));
    parms[2][0].Set(EntityRef(blast.attacker));
    parms[3][0].Set(static_cast<float>(points));
    PR_ExecuteProgram({static_cast<uint32_t>(Com_TruncateToInt(blast.function_number))});
}

} // namespace

void PF_TraceSegment() {
    const TraceResult trace =
        SV_SweepPoint(PF_Vector(0), PF_Vector(1), static_cast<SweepType>(PF_Int(2)), &PF_Entity(3));
    progs_globals.trace_all_solid = trace.all_solid;
    progs_globals.trace_start_solid = trace.start_solid;
    progs_globals.trace_completed_fraction = trace.fraction;
    progs_globals.trace_in_water = trace.in_water;
    progs_globals.trace_in_open = trace.in_open;
    progs_globals.trace_end_pos = trace.end_pos;
    progs_globals.trace_normal = trace.plane_normal;
    progs_globals.trace_distance = trace.plane_dist;
    progs_globals.trace_entity = trace.ent ? *trace.ent : EntityRef{};
}

void PF_ContentsAt() {
    PF_Return(SV_PointContents(PF_Vector(0)));
}

void PF_PickVisibleClient() {
    if (sv_state.time - sv_state.last_check_time >= CHECK_CLIENT_INTERVAL) {
        sv_state.last_check_client = PF_CycleCheckClient(sv_state.last_check_client);
        sv_state.last_check_time = sv_state.time;
    }
    const edict& client = sv_edicts[sv_state.last_check_client];
    // The client may have died since it was picked, so it is tested again here.
    PF_Return(IsAlive(client) && CheckClientSees(*progs_globals.self_entity) ? client : EntityRef{});
}

void PF_EntityVisibleFrom() {
    PF_Return(IsVisible(PF_Entity(0), PF_Entity(1)));
}

void PF_EntityVisibleToSelf() {
    PF_Return(IsVisible(PF_Entity(0), *progs_globals.self_entity));
}

// Only the height of a shot is ever corrected.
void PF_AutoAim() {
    const edict& shooter = PF_Entity(0);
    const Vec3 forward = progs_globals.forward_vector;
    const Vec3 start = shooter.fields.origin + Vec3{0, 0, AIM_HEIGHT};

    // If a straight shot already hits something worth aiming at, the search is skipped and the
    // direction stays as it is.
    const edict* ahead = SV_SweepPoint(start, start + forward * AIM_RANGE, SweepType::Normal, &shooter).ent;
    const edict* target = ahead && DrawsAim(*ahead, shooter) ? nullptr : BestTarget(shooter, start, forward);
    if (!target)
        return PF_Return(forward);

    const Vec3 offset = target->fields.origin - shooter.fields.origin;
    // With forward (1, 0, 0) and an offset of (100, 10, 50), along is (100, 0, 0) and the aim is
    // (100, 0, 50) before normalizing, so the 10 sideways is ignored.
    const Vec3 along = forward * Dot(offset, forward);
    PF_Return(Normalized({along.x, along.y, offset.z}));
}

void PF_RadiusDamage() {
    const Blast blast{PF_Entity(0), PF_Entity(1), PF_Int(2), PF_Float(4)};
    EntityRef chain;
    for (edict& target : ED_InUse(1)) {
        const double distance = std::trunc(Length(blast.inflictor.fields.origin - target.fields.Center()));
        // Damage 120 reaches out to distance 160, where 40 points are still left.
        if (target.fields.solid != Solid::Not && distance <= blast.damage + BLAST_EXTRA_RADIUS) {
            Hurt(target, distance, blast);
            // Linked once Hurt is back, so this link replaces whatever the program's function
            // stored in the field. Each target points to the one found before it.
            target.fields.chain = chain;
            chain = target;
        }
    }
}
