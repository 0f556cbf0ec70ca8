// Moving a point through one hull.
#include "world/trace.h"

#include "core/console.h"
#include "core/numbers.h"

namespace {

constexpr int BOX_SIDES = 6;
// A share of the piece being traced, not a distance: on a piece 50 units long a step is 5 units.
constexpr float BACKUP_STEP = 0.1f;

// Node i lies on the box's upper (even i) or lower (odd i) face across axis i / 2; the inside leads on to the next.
constexpr std::array<ClipNode, BOX_SIDES> entity_box_clip_nodes{{
    {0, {CONTENTS_EMPTY, 1}},
    {1, {2, CONTENTS_EMPTY}},
    {2, {CONTENTS_EMPTY, 3}},
    {3, {4, CONTENTS_EMPTY}},
    {4, {CONTENTS_EMPTY, 5}},
    {5, {CONTENTS_SOLID, CONTENTS_EMPTY}},
}};

// The normals all point up their axis and stay fixed; SV_BoxHull fills in the distances, so the
// array can't be constant.
constinit std::array<Plane, BOX_SIDES> entity_box_planes{{
    {{1, 0, 0}, 0, 0},
    {{1, 0, 0}, 0, 0},
    {{0, 1, 0}, 0, 1},
    {{0, 1, 0}, 0, 1},
    {{0, 0, 1}, 0, 2},
    {{0, 0, 1}, 0, 2},
}};

constexpr Hull entity_box_hull{entity_box_clip_nodes.data(), entity_box_planes.data(), 0};

// A solid leaf is noted without ending the trace, so a segment that starts in solid can still come
// out of it. The first leaf that is not solid clears all_solid for good.
void EnterLeaf(int contents, TraceResult& trace) {
    if (contents == CONTENTS_SOLID) {
        trace.start_solid = true;
        return;
    }
    trace.all_solid = false;
    (contents == CONTENTS_EMPTY ? trace.in_open : trace.in_water) = true;
}

// Ends the trace `part` of the way along a piece of the segment, or earlier where rounding put that point in solid.
void StopOutsideSolid(const Hull& hull, float part, float from_fraction, float to_fraction, Vec3 from, Vec3 to,
                      TraceResult& trace) {
    // From a part of 0.25 the points tried are at 0.25, 0.15 and 0.05; the next step is below 0
    // and ends the loop.
    for (; part >= 0; part -= BACKUP_STEP) {
        trace.fraction = from_fraction + (to_fraction - from_fraction) * part;
        trace.end_pos = Lerp(from, to, part);
        if (SV_HullPointContents(hull, hull.first_clip_node, trace.end_pos) != CONTENTS_SOLID)
            return;
    }
    // The result keeps the last point tried, which is still in solid.
    Con_DevWrite("backup past 0\n");
}

} // namespace

int SV_HullPointContents(const Hull& hull, int node, Vec3 point) {
    while (node >= 0) {
        const ClipNode& clip = hull.clip_nodes[node];
        // Child 0 is the front and child 1 the back; a point exactly on the plane counts as front.
        // A negative child is no node but the contents of a leaf.
        node = clip.children[hull.planes[clip.plane].DistanceTo(point) < 0];
    }
    return node;
}

TraceResult SV_TraceHull(const Hull& hull, Vec3 start, Vec3 end) {
    TraceResult trace{.all_solid = true, .end_pos = end};
    SV_RecursiveHullCheck(hull, hull.first_clip_node, 0, 1, start, end, trace);
    return trace;
}

// Splits the segment at each plane it crosses: the near piece is traced by recursion, the far one
// by going round the loop. The near side comes first, so the first hit found is the one closest to
// the start.
bool SV_RecursiveHullCheck(const Hull& hull, int node, float from_fraction, float to_fraction, Vec3 from, Vec3 to,
                           TraceResult& trace) {
    while (node >= 0) {
        const ClipNode& clip = hull.clip_nodes[node];
        const Plane& plane = hull.planes[clip.plane];
        const float from_distance = plane.DistanceTo(from), to_distance = plane.DistanceTo(to);
        const bool behind = from_distance < 0;
        if (behind == (to_distance < 0)) {
            node = clip.children[behind];
            continue;
        }

        const float margin = behind ? TRACE_EPSILON : -TRACE_EPSILON;
        // The split lies TRACE_EPSILON on the near side of the plane. From 10 in front to 10
        // behind it is (10 - 0.03125) / 20 = 0.4984. A start already closer than the margin would
        // give a negative part, hence the clamp.
        const float part = Com_Clamp((from_distance + margin) / (from_distance - to_distance), 0.0f, 1.0f);
        const float middle_fraction = from_fraction + (to_fraction - from_fraction) * part;
        const Vec3 middle = Lerp(from, to, part);
        if (!SV_RecursiveHullCheck(hull, clip.children[behind], from_fraction, middle_fraction, from, middle, trace))
            return false;

        node = clip.children[!behind];
        // The far side is probed at the split point before it is entered, so a hit is known while
        // the plane is still at hand.
        if (SV_HullPointContents(hull, node, middle) == CONTENTS_SOLID) {
            // While all_solid holds, the trace has not yet left solid: there is no surface to
            // report, and fraction and end_pos stay as they were.
            if (!trace.all_solid) {
                trace.plane_normal = behind ? -plane.normal : plane.normal;
                trace.plane_dist = behind ? -plane.dist : plane.dist;
                StopOutsideSolid(hull, part, from_fraction, to_fraction, from, to, trace);
            }
            return false;
        }
        from = middle;
        from_fraction = middle_fraction;
    }
    EnterLeaf(node, trace);
    return true;
}

const Hull& SV_BoxHull(Vec3 mins, Vec3 maxs) {
    // Sides 0 and 1 take maxs and mins on axis 0, sides 2 and 3 those on axis 1, and so on, in the
    // order that the clip nodes expect.
    for (size_t side = 0; side < BOX_SIDES; side++)
        entity_box_planes[side].dist = (side % 2 == 0 ? maxs : mins)[static_cast<int>(side / 2)];
    return entity_box_hull;
}
