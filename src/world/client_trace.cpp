// The client's traces. Every crossing is found on the whole segment and in double precision, so errors do not add up.
#include "world/client_trace.h"

#include "core/numbers.h"
#include "resources/model.h"
#include "world/client_state.h"

namespace {

// Sweeps a point or a box along a segment and reports where it is first blocked.
// CL_TraceAgainstModel reduces the box to a point by choosing or building a hull, moves the
// segment into the obstacle's frame and turns the result back. In between, CL_TraceRecursive
// splits the segment at the hull's planes, from start to end, EnterLeaf judges each leaf reached,
// and RecordImpact works out the stopping point. They share one TraceContext, whose start and end
// stay those of the whole segment.
enum HullNumber { POINT_HULL, STANDING_HULL, LARGE_HULL, CROUCHING_HULL };
constexpr float MAX_POINT_WIDTH = 3, MAX_STANDING_WIDTH = 32, MIN_STANDING_HEIGHT = 54;

using Point = std::array<double, 3>;

Point ToPoint(Vec3 v) {
    return {v.x, v.y, v.z};
}

Vec3 ToVec3(const Point& p) {
    return {static_cast<float>(p[0]), static_cast<float>(p[1]), static_cast<float>(p[2])};
}

double Distance(Vec3 normal, double dist, const Point& point) {
    return normal.x * point[0] + normal.y * point[1] + normal.z * point[2] - dist;
}

// For an axial plane the type is the index of its axis, so one coordinate replaces the dot
// product.
double Distance(const Plane& plane, const Point& point) {
    return plane.IsAxial() ? point[plane.type] - plane.dist : Distance(plane.normal, plane.dist, point);
}

// Open means the piece was crossed freely, Solid that its first leaf already blocks, and Impact
// that the stopping point is recorded. A caller that came through open space turns Solid into
// Impact.
enum class Outcome { Open, Solid, Impact };

struct TraceContext {
    const Hull& hull;
    Point start, end;
    int wanted_contents;
    ClientTrace trace;

    Point At(double fraction) const {
        return {std::lerp(start[0], end[0], fraction), std::lerp(start[1], end[1], fraction),
                std::lerp(start[2], end[2], fraction)};
    }
};

Outcome EnterLeaf(TraceContext& context, int contents) {
    ClientTrace& trace = context.trace;
    trace.contents = contents;
    // With 0 wanted, only solid blocks; otherwise everything except the wanted contents does.
    if (context.wanted_contents != 0 ? contents != context.wanted_contents : contents == CONTENTS_SOLID) {
        // all_solid is still true only if no open leaf came before, so this marks a start inside a
        // blocking leaf and not a later hit.
        trace.start_solid |= trace.all_solid;
        return Outcome::Solid;
    }
    trace.all_solid = false;
    if (context.wanted_contents == 0)
        (contents == CONTENTS_EMPTY ? trace.in_open : trace.in_water) = true;
    return Outcome::Open;
}

void RecordImpact(TraceContext& context, const Plane& plane, bool from_behind) {
    ClientTrace& trace = context.trace;
    trace.plane_normal = from_behind ? -plane.normal : plane.normal;
    trace.plane_dist = from_behind ? -plane.dist : plane.dist;
    // Stops slightly in front of the surface, so that the end point does not lie on the plane
    // itself.
    const double stop = double{trace.plane_dist} + TRACE_EPSILON;
    const double start_distance = Distance(trace.plane_normal, stop, context.start);
    const double end_distance = Distance(trace.plane_normal, stop, context.end);
    // A start 30 before the shifted plane and an end 10 behind it give 30 / 40 = 0.75. A start
    // already between the shifted plane and the surface gives a negative value, which becomes 0,
    // so the trace does not move backwards.
    const double fraction = Com_Clamp(start_distance / (start_distance - end_distance), 0.0, 1.0);
    trace.fraction = static_cast<float>(fraction);
    trace.end_pos = ToVec3(context.At(fraction));
}

Outcome CL_TraceRecursive(TraceContext& context, int node, double from_fraction, double to_fraction, const Point& from,
                          const Point& to) {
    while (node >= 0) {
        const ClipNode& clip_node = context.hull.clip_nodes[node];
        const Plane& plane = context.hull.planes[clip_node.plane];
        const bool from_behind = Distance(plane, from) < 0, to_behind = Distance(plane, to) < 0;
        // Both ends lie on one side, so the piece goes down whole, without recursion. A point
        // exactly on the plane counts as in front.
        if (from_behind == to_behind) {
            node = clip_node.children[from_behind];
            continue;
        }

        const double start_distance = Distance(plane, context.start), end_distance = Distance(plane, context.end);
        // The clamp keeps rounding errors from placing the crossing outside the piece being split.
        const double crossing = Com_Clamp(start_distance / (start_distance - end_distance), from_fraction, to_fraction);
        const Point middle = context.At(crossing);
        const Outcome near =
            CL_TraceRecursive(context, clip_node.children[from_behind], from_fraction, crossing, from, middle);
        // Whatever stops the nearer half comes first along the segment, so the farther half no
        // longer matters.
        if (near != Outcome::Open)
            return near;
        const Outcome far =
            CL_TraceRecursive(context, clip_node.children[to_behind], crossing, to_fraction, middle, to);
        if (far != Outcome::Solid)
            return far;
        // The near side was open and the far side blocks right away, so this plane is the surface
        // that was hit.
        RecordImpact(context, plane, from_behind);
        return Outcome::Impact;
    }
    // A negative node number is not an index but the contents of a leaf.
    return EnterLeaf(context, node);
}

// Only width along x and, for version 30, height are looked at: 32 wide and 36 high takes the
// crouching hull there, and the standing hull in other versions.
const Hull& CL_TraceHullForSize(const BrushData& brush, Vec3 size) {
    if (size.x < MAX_POINT_WIDTH)
        return brush.hulls[POINT_HULL];
    if (size.x > MAX_STANDING_WIDTH)
        return brush.hulls[LARGE_HULL];
    return brush.hulls[brush.version30 && size.z < MIN_STANDING_HEIGHT ? CROUCHING_HULL : STANDING_HULL];
}

// The second coordinate of the frame points left, hence the minus before `right`.
Vec3 OutOfFrame(const Axes& axes, Vec3 point) {
    return axes.forward * point.x - axes.right * point.y + axes.up * point.z;
}

} // namespace

ClientTrace CL_TraceAgainstModel(const TraceObstacle& obstacle, Vec3 start, Vec3 mins, Vec3 maxs, Vec3 end,
                                 int wanted_contents) {
    const bool is_brush = obstacle.model && obstacle.model->type == ModelType::Brush;
    // The obstacle's box grows by the moving one: two boxes from -16 to 16 give a hull from -32 to
    // 32, against which a point can be traced.
    const Hull& hull = is_brush ? CL_TraceHullForSize(obstacle.model->brush, maxs - mins)
                                : SV_BoxHull(obstacle.mins - maxs, obstacle.maxs - mins);
    // A brush hull was made for a box with its own mins. If those are -36 in height and the moving
    // box has -24, the offset is -12, which raises the traced point by 12 and lines up the
    // bottoms.
    const Vec3 offset = is_brush ? hull.sweep_mins - mins + obstacle.origin : obstacle.origin;
    // Boxes stay aligned with the world's axes, whatever the obstacle's angles.
    const Axes axes = Math_AnglesToVectors(is_brush ? obstacle.angles : Vec3{});

    TraceContext context{hull, ToPoint(Math_IntoFrame(axes, start - offset)),
                         ToPoint(Math_IntoFrame(axes, end - offset)), wanted_contents};
    ClientTrace& trace = context.trace;
    trace.all_solid = true;
    CL_TraceRecursive(context, hull.first_clip_node, 0, 1, context.start, context.end);
    // An unhindered trace returns `end` exactly, without the rounding of the way into the frame
    // and back.
    trace.end_pos = trace.fraction < 1 ? OutOfFrame(axes, trace.end_pos) + offset : end;
    trace.plane_normal = OutOfFrame(axes, trace.plane_normal);
    return trace;
}

ClientTrace CL_TraceSegment(Vec3 start, Vec3 end) {
    if (!cl.world_model)
        return {{.end_pos = end}};
    return CL_TraceAgainstModel({.model = cl.world_model}, start, {}, {}, end);
}

TraceResult Chase_WorldTrace(Vec3 start, Vec3 end) {
    TraceResult trace{.end_pos = end};
    if (cl.world_model) {
        const Hull& hull = cl.world_model->brush.hulls[POINT_HULL];
        SV_RecursiveHullCheck(hull, hull.first_clip_node, 0, 1, start, end, trace);
    }
    return trace;
}
