// The sector tree of the level's entities, and sweeps through it.
#include "server/collision.h"

#include "core/error.h"
#include "resources/model.h"
#include "server/game_calls.h"

namespace {

// Keeps the level's entities in a tree of sectors and uses it to find touched triggers and to stop
// moving boxes. SV_ResetWorld builds the tree, and SV_AttachEdict then computes an entity's
// absolute box and leaves and links it into a node's trigger or solid list. A sweep is traced
// against the world first, then down the tree against the solid entities whose boxes meet the
// move, keeping the nearest hit. Each trace moves a point through a hull grown by the size of the
// moving box. Entities are found by the box they had when last attached, so a stale link gives
// wrong answers.
constexpr int SECTOR_DEPTH = 4;
constexpr float ITEM_MARGIN = 15;    // makes items easier to pick up
constexpr float MISSILE_MARGIN = 15; // makes monsters easier to hit
constexpr float SWEEP_MARGIN = 1;

// An entity is linked at the lowest node whose part of the world holds its whole box.
struct SectorNode {
    int axis = -1; // of the split; -1 for a leaf
    float dist = 0;
    std::array<SectorNode*, 2> children{}; // above and below `dist`
    ListLink trigger_list, solid_list;

    bool IsLeaf() const { return axis < 0; }
};

// A full binary tree with splits at depths 0 to 3: 15 inner nodes and 16 leaves, 31 in all.
std::array<SectorNode, (2 << SECTOR_DEPTH) - 1> sector_nodes;
size_t sector_node_count = 0;

// Nodes are taken from the array in the order of the calls, so the root is node 0, where all walks
// start.
SectorNode& SV_BuildSectorTree(int depth, Vec3 mins, Vec3 maxs) {
    SectorNode& node = sector_nodes[sector_node_count++] = {};
    Link_MakeEmpty(node.trigger_list);
    Link_MakeEmpty(node.solid_list);
    if (depth == SECTOR_DEPTH)
        return node;

    // Only x and y are split, the longer side first. A part 4096 by 2048 units is cut across x
    // into two squares.
    node.axis = maxs.x - mins.x > maxs.y - mins.y ? 0 : 1;
    node.dist = (mins[node.axis] + maxs[node.axis]) / 2;
    Vec3 upper_mins = mins, lower_maxs = maxs;
    upper_mins[node.axis] = lower_maxs[node.axis] = node.dist;
    node.children = {&SV_BuildSectorTree(depth + 1, upper_mins, maxs),
                     &SV_BuildSectorTree(depth + 1, mins, lower_maxs)};
    return node;
}

SectorNode& SectorAround(Vec3 mins, Vec3 maxs) {
    SectorNode* node = &sector_nodes[0];
    // Stops at the first split that the box touches or crosses. With a split at 0, a box from 1 to
    // 9 goes to child 0, while one from 0 to 9 stays.
    while (!node->IsLeaf() && (mins[node->axis] > node->dist || maxs[node->axis] < node->dist))
        node = node->children[mins[node->axis] > node->dist ? 0 : 1];
    return *node;
}

bool IsTurnedBrush(const EdictFields& fields) {
    return fields.solid == Solid::Brush && fields.angles != Vec3{};
}

void SetAbsoluteBox(EdictFields& fields) {
    if (IsTurnedBrush(fields)) {
        // A cube, since the unturned box no longer fits. With mins (-3, -4, 0) and maxs (6, 8, 0)
        // the lengths are 5 and 10, so it reaches 10 units each way.
        const Vec3 reach = Splat(std::max(Length(fields.mins), Length(fields.maxs)));
        fields.abs_min = fields.origin - reach;
        fields.abs_max = fields.origin + reach;
    } else {
        fields.abs_min = fields.origin + fields.mins;
        fields.abs_max = fields.origin + fields.maxs;
    }
    if (fields.flags.Has(FLAG_ITEM)) {
        // Only the absolute box grows, and only sideways. The hull for sweeps is made from mins
        // and maxs, which stay as they are.
        fields.abs_min -= {ITEM_MARGIN, ITEM_MARGIN, 0};
        fields.abs_max += {ITEM_MARGIN, ITEM_MARGIN, 0};
    }
}

void SV_CollectLeafs(edict& entity, const BspCell* cell) {
    while (!cell->IsLeaf()) {
        const BspNode& node = cell->AsNode();
        const int sides = BoxOnNodeSide(entity.fields.abs_min, entity.fields.abs_max, *node.plane);
        // A box across the plane recurses into the front child and goes on with the back one in
        // this loop.
        if (sides == SIDE_BOTH)
            SV_CollectLeafs(entity, node.children[0]);
        cell = node.children[sides != SIDE_FRONT];
    }
    // Leaves beyond MAX_ENTITY_LEAVES are dropped without notice.
    if (cell->contents != CONTENTS_SOLID && entity.leaf_count < MAX_ENTITY_LEAVES) {
        const ptrdiff_t index = &cell->AsLeaf() - sv_state.world_model->brush.leaves.data();
        // Leaf 0 is the shared solid leaf of the BSP format, so numbers are kept one lower: leaf 5
        // is stored as 4.
        entity.leaf_numbers[static_cast<size_t>(entity.leaf_count++)] = static_cast<int16_t>(index - 1);
    }
}

bool TouchesTrigger(const edict& entity, const edict& trigger) {
    const EdictFields &own = entity.fields, &other = trigger.fields;
    return BoxesOverlap(own.abs_min, own.abs_max, other.abs_min, other.abs_max) && &trigger != &entity && other.touch &&
           other.solid == Solid::Trigger;
}

// A touch function may unlink any trigger, so the rest of the list is copied before the first one runs.
void FireTouchesFrom(edict& entity, ListLink* link, const ListLink& head) {
    // An entity is in one list at most, so a list can't outgrow the array.
    std::array<edict*, MAX_EDICTS> triggers;
    size_t count = 0;
    for (; link != &head; link = link->next)
        triggers[count++] = &ED_FromAreaLink(*link);
    for (const edict* trigger : std::span(triggers.data(), count)) {
        // Tested again for each trigger, because an earlier touch may have unlinked this one,
        // changed it or moved the entity.
        if (trigger->area_link.next && TouchesTrigger(entity, *trigger))
            SV_CallOnContact(*trigger, entity, trigger->fields.touch);
    }
}

void SV_FireTouches(edict& entity, SectorNode& node) {
    // Looks for the first touched trigger before anything is copied, so a node without one costs
    // only the walk.
    ListLink* link = node.trigger_list.next;
    while (link != &node.trigger_list && !TouchesTrigger(entity, ED_FromAreaLink(*link)))
        link = link->next;
    if (link != &node.trigger_list)
        FireTouchesFrom(entity, link, node.trigger_list);

    if (node.IsLeaf())
        return;
    // The box is read anew after the touches above. One that crosses the split visits both
    // children.
    if (entity.fields.abs_max[node.axis] > node.dist)
        SV_FireTouches(entity, *node.children[0]);
    if (entity.fields.abs_min[node.axis] < node.dist)
        SV_FireTouches(entity, *node.children[1]);
}

// A brush model has a hull for each of four sizes of box.
size_t HullForBox(Vec3 size) {
    constexpr float POINT_WIDTH = 3, PLAYER_WIDTH = 32, STANDING_HEIGHT = 33;
    // Examples: a point takes hull 0, a box 32 wide and 56 high hull 1, one 64 wide hull 2, and
    // one 32 wide and 24 high hull 3.
    if (size.x < POINT_WIDTH)
        return 0;
    if (size.x > PLAYER_WIDTH)
        return 2;
    return size.z >= STANDING_HEIGHT ? 1 : 3;
}

struct PlacedHull {
    const Hull& hull;
    Vec3 offset; // from the hull's coordinates to the moving box's origin
};

PlacedHull SV_EntityHull(const EdictFields& fields, Vec3 mins, Vec3 maxs) {
    if (fields.solid != Solid::Brush)
        return {SV_BoxHull(fields.mins - maxs, fields.maxs - mins), fields.origin};

    if (fields.move_type != MoveType::Pusher)
        Sys_Fatal("SOLID_BSP with a non bsp model");
    // A negative index becomes a huge unsigned one and fails the range test below.
    const auto index = static_cast<unsigned>(Com_TruncateToInt(fields.model_index));
    const Model* model = index < sv_state.models.size() ? sv_state.models[index] : nullptr;
    if (!model || model->type != ModelType::Brush)
        Sys_Fatal("MOVETYPE_PUSH with a non bsp model");
    const Hull& hull = model->brush.hulls[HullForBox(maxs - mins)];
    // Lines up the lower corners of the moving box and the box the hull was made for. If the
    // hull's starts at -24 and the mover's at 0, the offset is -24 plus the entity's origin.
    return {hull, hull.sweep_mins - mins + fields.origin};
}

TraceResult TraceTurnedHull(const Hull& hull, Vec3 angles, Vec3 start, Vec3 end) {
    const Axes into = Math_AnglesToVectors(angles);
    TraceResult trace = SV_TraceHull(hull, Math_IntoFrame(into, start), Math_IntoFrame(into, end));
    // A trace that hit nothing isn't turned back, as SV_TraceAgainst replaces its end position
    // anyway.
    if (trace.fraction != 1) {
        const Axes back = Math_AnglesToVectors(-angles);
        trace.end_pos = Math_IntoFrame(back, trace.end_pos);
        trace.plane_normal = Math_IntoFrame(back, trace.plane_normal);
    }
    return trace;
}

TraceResult SV_TraceAgainst(edict& entity, Vec3 start, Vec3 mins, Vec3 maxs, Vec3 end) {
    const auto [hull, offset] = SV_EntityHull(entity.fields, mins, maxs);
    TraceResult trace = IsTurnedBrush(entity.fields)
                            ? TraceTurnedHull(hull, entity.fields.angles, start - offset, end - offset)
                            : SV_TraceHull(hull, start - offset, end - offset);
    // An unhindered move ends exactly at the requested point, free of rounding from the offset.
    trace.end_pos = trace.fraction == 1 ? end : trace.end_pos + offset;
    if (trace.fraction < 1 || trace.start_solid)
        trace.ent = &entity;
    return trace;
}

struct SweepRequest {
    Vec3 start, end;
    Vec3 mins, maxs;
    Vec3 missile_mins, missile_maxs; // the moving box against monsters
    Vec3 box_mins, box_maxs;         // around the whole move
    SweepType type;
    const edict* pass_entity;
    TraceResult trace; // the nearest so far
};

bool PassesThrough(const edict& mover, const edict& entity) {
    // A mover with size passes entities without any, and owner and owned pass each other, as a
    // missile and its shooter do.
    return (mover.fields.size.x != 0 && entity.fields.size.x == 0) || entity.fields.owner == mover ||
           mover.fields.owner == entity;
}

bool MayHit(const SweepRequest& request, const edict& entity) {
    const EdictFields& fields = entity.fields;
    // SV_AttachEdict puts triggers in the other list, so one found here became a trigger without
    // being attached again.
    if (fields.solid == Solid::Trigger && &entity != request.pass_entity)
        Host_Error("Trigger in clipping list");
    if (!BoxesOverlap(request.box_mins, request.box_maxs, fields.abs_min, fields.abs_max))
        return false;
    if (fields.solid == Solid::Not || &entity == request.pass_entity)
        return false;
    if (request.type == SweepType::NoMonsters && fields.solid != Solid::Brush)
        return false;
    return !request.pass_entity || !PassesThrough(*request.pass_entity, entity);
}

void KeepIfNearer(SweepRequest& request, edict& entity) {
    const bool monster = entity.fields.flags.Has(FLAG_MONSTER);
    TraceResult trace = SV_TraceAgainst(entity, request.start, monster ? request.missile_mins : request.mins,
                                        monster ? request.missile_maxs : request.maxs, request.end);
    // Starting inside an entity counts even when it isn't nearer. The flag is carried over, so a
    // later, nearer hit doesn't erase that the move began in something solid.
    if (trace.all_solid || trace.start_solid || trace.fraction < request.trace.fraction) {
        trace.start_solid |= request.trace.start_solid;
        request.trace = trace;
    }
}

void SV_TraceLinks(const SectorNode& node, SweepRequest& request) {
    for (ListLink* link = node.solid_list.next; link != &node.solid_list; link = link->next) {
        if (request.trace.all_solid)
            return;
        if (edict& entity = ED_FromAreaLink(*link); MayHit(request, entity))
            KeepIfNearer(request, entity);
    }
    if (node.IsLeaf())
        return;
    if (request.box_mins[node.axis] < node.dist)
        SV_TraceLinks(*node.children[1], request);
    if (request.box_maxs[node.axis] > node.dist)
        SV_TraceLinks(*node.children[0], request);
}

} // namespace

void SV_ResetWorld() {
    sector_node_count = 0;
    SV_BuildSectorTree(0, sv_state.world_model->mins, sv_state.world_model->maxs);
}

void SV_AttachEdict(edict& entity, Touches touches) {
    // Detaching first keeps an entity out of two lists at once. The world is never linked, since
    // each sweep traces it separately.
    SV_DetachEdict(entity);
    if (&entity == &sv_edicts[0] || entity.free)
        return;

    EdictFields& fields = entity.fields;
    SetAbsoluteBox(fields);
    entity.leaf_count = 0;
    if (fields.model_index != 0)
        SV_CollectLeafs(entity, sv_state.world_model->brush.root);
    // Such an entity still has its box and leaves brought up to date, but no sweep or touch finds
    // it.
    if (fields.solid == Solid::Not)
        return;

    SectorNode& node = SectorAround(fields.abs_min, fields.abs_max);
    Link_PutBefore(entity.area_link, fields.solid == Solid::Trigger ? node.trigger_list : node.solid_list);
    // Comes last, when box and link are valid, and nothing here uses the entity afterwards. The
    // walk starts at the root because triggers may be linked above or below the entity's node.
    if (touches == Touches::Fire)
        SV_FireTouches(entity, sector_nodes[0]);
}

void SV_DetachEdict(edict& entity) {
    if (entity.area_link.next)
        Link_Detach(entity.area_link);
}

TraceResult SV_SweepBox(Vec3 start, Vec3 mins, Vec3 maxs, Vec3 end, SweepType type, const edict* pass_entity) {
    const Vec3 margin = Splat(type == SweepType::Missile ? MISSILE_MARGIN : 0);
    // The box around the move uses the missile margin for all entities. A missile from x 0 to 100
    // with a box from -4 to 4 searches -20 to 120. The world's trace is the first result, which
    // entities then have to beat.
    SweepRequest request{
        .start = start,
        .end = end,
        .mins = mins,
        .maxs = maxs,
        .missile_mins = mins - margin,
        .missile_maxs = maxs + margin,
        .box_mins = Min(start, end) + (mins - margin) - Splat(SWEEP_MARGIN),
        .box_maxs = Max(start, end) + (maxs + margin) + Splat(SWEEP_MARGIN),
        .type = type,
        .pass_entity = pass_entity,
        .trace = SV_TraceAgainst(sv_edicts[0], start, mins, maxs, end),
    };
    SV_TraceLinks(sector_nodes[0], request);
    return request.trace;
}

TraceResult SV_SweepEntity(const edict& entity, Vec3 start, Vec3 end, SweepType type) {
    return SV_SweepBox(start, entity.fields.mins, entity.fields.maxs, end, type, &entity);
}

bool SV_IsStuck(const edict& entity) {
    // A sweep of no length, which reports only whether the box starts in something solid.
    return SV_SweepEntity(entity, entity.fields.origin, entity.fields.origin).start_solid;
}

int SV_PointContents(Vec3 point) {
    const Hull& hull = sv_state.world_model->brush.hulls[0];
    return SV_HullPointContents(hull, hull.first_clip_node, point);
}
