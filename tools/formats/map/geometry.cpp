// The map builder's geometry in double precision: planes, convex polygons and convex solids.
#include "formats/map/geometry.h"

#include <algorithm>

namespace formats::bsp {
namespace {

// Solids are cut more finely than surfaces, so that whatever a surface is split by still has two sides.
constexpr double CUT_EPSILON = 0.001;

// Gives a square on the plane, so far out that cutting it down yields any section of the world.
// The normal must be a unit vector, or the centre leaves the plane. The corners run clockwise from
// the front: for the normal (0, 0, 1), `right` points to -y and `up` to +x.
Polygon WholePlane(const HalfSpace& plane) {
    constexpr double REACH = 8 * WORLD_LIMIT;
    // The helper axis is never the main one, so it cannot be parallel to the normal and the cross
    // product cannot vanish.
    const Point right = AxisVector((plane.MainAxis() + 1) % 3).Cross(plane.normal).Unit() * REACH;
    const Point up = plane.normal.Cross(right);
    const Point centre = plane.normal * plane.dist;
    return {centre - right + up, centre + right + up, centre + right - up, centre - right - up};
}

} // namespace

Point AxisVector(int axis) {
    Point vector;
    vector[axis] = 1;
    return vector;
}

void Bounds::Add(const Point& point) {
    Add(Bounds{point, point});
}

// Adding empty bounds changes nothing, as their inverted limits lose every comparison.
void Bounds::Add(const Bounds& other) {
    mins = {std::min(mins.x, other.mins.x), std::min(mins.y, other.mins.y), std::min(mins.z, other.mins.z)};
    maxs = {std::max(maxs.x, other.maxs.x), std::max(maxs.y, other.maxs.y), std::max(maxs.z, other.maxs.z)};
}

Bounds Bounds::Grown(double margin) const {
    const Point step = {margin, margin, margin};
    return {mins - step, maxs + step};
}

// On each axis at most one of the two differences is positive, and overlap counts as 0. Gaps of 3,
// 4 and 0 give a distance of 5.
double Bounds::DistanceTo(const Bounds& other) const {
    Point gap;
    for (int axis = 0; axis < 3; axis++)
        gap[axis] = std::max({0.0, mins[axis] - other.maxs[axis], other.mins[axis] - maxs[axis]});
    return gap.Length();
}

// Ties go to the earlier axis, so a normal halfway between x and y has main axis 0.
int HalfSpace::MainAxis() const {
    const double x = std::abs(normal.x), y = std::abs(normal.y), z = std::abs(normal.z);
    return x >= y && x >= z ? 0 : y >= z ? 1 : 2;
}

// A polygon without corners sets neither flag and so counts as On.
Where Locate(const Polygon& polygon, const HalfSpace& plane, double epsilon) {
    bool front = false, back = false;
    for (const Point& point : polygon) {
        const double height = plane.Height(point);
        front |= height > epsilon;
        back |= height < -epsilon;
    }
    return front ? (back ? Where::Across : Where::Front) : (back ? Where::Back : Where::On);
}

Polygon FrontPart(const Polygon& polygon, const HalfSpace& plane, double epsilon) {
    const Where where = Locate(polygon, plane, epsilon);
    if (where != Where::Across)
        return where == Where::Front ? polygon : Polygon();
    // A convex polygon gains two points in a cut and loses at least one corner, hence room for one
    // more.
    Polygon part;
    part.reserve(polygon.size() + 1);
    for (size_t i = 0; i < polygon.size(); i++) {
        const Point &from = polygon[i], &to = polygon[(i + 1) % polygon.size()];
        const double from_height = plane.Height(from), to_height = plane.Height(to);
        if (from_height >= -epsilon)
            part.push_back(from);
        // Only an edge that is clear of the plane at both ends is split; otherwise the corner near
        // the plane, kept above, serves as the cut. Heights of 3 and -1 put the new point 3 / 4 of
        // the way along.
        if (std::min(from_height, to_height) < -epsilon && std::max(from_height, to_height) > epsilon)
            part.push_back(from + (to - from) * (from_height / (from_height - to_height)));
    }
    return part;
}

Bounds BoundsOf(const Polygon& polygon) {
    Bounds bounds;
    for (const Point& point : polygon)
        bounds.Add(point);
    return bounds;
}

// The mean of the corners, which lies within a convex polygon but need not be its centre of area.
// There must be at least one corner.
Point CentreOf(const Polygon& polygon) {
    Point sum;
    for (const Point& point : polygon)
        sum = sum + point;
    return sum * (1 / static_cast<double>(polygon.size()));
}

// Sums the cross products of a fan of triangles from the first corner, each twice its triangle's
// area. Fewer than three corners give 0.
double AreaOf(const Polygon& polygon) {
    Point sum;
    for (size_t i = 2; i < polygon.size(); i++)
        sum = sum + (polygon[i - 1] - polygon[0]).Cross(polygon[i] - polygon[0]);
    return sum.Length() / 2;
}

// The corners are reversed along with the plane, which keeps them clockwise from the new front.
Facet Facet::Flipped() const {
    return {-plane, {polygon.rbegin(), polygon.rend()}, material, front};
}

Solid Solid::Box(const Bounds& box, Fill box_fill) {
    Solid solid = {{}, box, box_fill};
    for (int axis = 0; axis < 3; axis++) {
        solid.sides.push_back({{AxisVector(axis), box.maxs[axis]}});
        // The lower side faces down its axis, so its distance changes sign: for mins.x of -8 it is
        // 8, and the height of x = -8 is 0.
        solid.sides.push_back({{-AxisVector(axis), -box.mins[axis]}});
    }
    for (Facet& side : solid.sides) {
        // The plane's square reaches past the box on both other axes, so clamping moves each of
        // its corners onto a corner of the box.
        side.polygon = WholePlane(side.plane);
        for (Point& corner : side.polygon)
            for (int axis = 0; axis < 3; axis++)
                corner[axis] = std::clamp(corner[axis], box.mins[axis], box.maxs[axis]);
    }
    return solid;
}

void Solid::Cut(const HalfSpace& plane, const Material* material) {
    const Where where = Locate(Corners(), plane, CUT_EPSILON);
    if (where == Where::Back)
        return;
    // Front or On leaves no volume behind the plane. The bounds are emptied too, because Contains
    // relies on them.
    if (where != Where::Across) {
        sides.clear();
        bounds = {};
        return;
    }
    // The section is taken before the cap joins the sides: tested against its own plane it would
    // count as On, and FrontPart would return nothing.
    Facet cap = {plane, Section(plane), material};
    for (Facet& side : sides)
        if (Locate(side.polygon, plane, CUT_EPSILON) != Where::Back)
            side.polygon = FrontPart(side.polygon, -plane, CUT_EPSILON);
    sides.push_back(std::move(cap));
    std::erase_if(sides, [](const Facet& side) { return side.polygon.empty(); });
    bounds = BoundsOf(Corners());
}

Polygon Solid::Section(const HalfSpace& plane) const {
    // Without sides nothing would trim the plane, and its whole square would come back.
    if (sides.empty())
        return {};
    Polygon section = WholePlane(plane);
    for (const Facet& side : sides)
        if (Locate(section, side.plane, CUT_EPSILON) != Where::Back)
            section = FrontPart(section, -side.plane, CUT_EPSILON);
    return section;
}

Polygon Solid::Corners() const {
    Polygon corners;
    corners.reserve(sides.size() * 5);
    for (const Facet& side : sides)
        corners.insert(corners.end(), side.polygon.begin(), side.polygon.end());
    return corners;
}

bool Solid::Contains(const Point& point) const {
    // The bounds also reject an empty solid, for which the test of the sides would pass. A point
    // on a side is inside.
    return bounds.Touches({point, point}) &&
           std::all_of(sides.begin(), sides.end(), [&](const Facet& side) { return side.plane.Height(point) <= 0; });
}

} // namespace formats::bsp
