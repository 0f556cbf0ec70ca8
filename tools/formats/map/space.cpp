// Space as a sequence of solids that replace each other, and the surfaces that are left between them.
#include "formats/map/space.h"

#include <algorithm>
#include <span>
#include <stdexcept>

namespace formats::bsp {
namespace {

using Solids = std::span<const Solid* const>;

// Whether a facet that lies in a solid's side is inside it: always, or when what is just in front of the facet is.
enum class Skin { Inside, ByFront };

// Twice the limit, so that a side which no brush plane cuts off stays beyond WORLD_LIMIT, where
// SolidOf notices it.
Solid EndlessSolid(Fill fill) {
    return Solid::Box(Bounds{Point(), Point()}.Grown(2 * WORLD_LIMIT), fill);
}

// Returns the part of the facet inside the solid and adds the rest to `outside`, whole if there is no such part.
Polygon Partition(const Facet& facet, const Solid& solid, Skin skin, std::vector<Facet>& outside) {
    // Earlier sides may already have split pieces off when a later side shows that nothing is
    // inside. This takes them back, so that a facet is not cut up for nothing.
    const auto keep_whole = [&, count = outside.size()] {
        outside.resize(count);
        outside.push_back(facet);
        return Polygon();
    };
    // A first pass without cutting: one side with the whole facet in front of it settles the
    // matter. It also decides for a facet lying in a side, which by front is outside when it faces
    // the same way as that side.
    for (const Facet& side : solid.sides) {
        const Where where = Locate(facet.polygon, side.plane);
        const bool faces_out = skin == Skin::ByFront && facet.plane.normal.Dot(side.plane.normal) > 0;
        if (where == Where::Front || (where == Where::On && faces_out))
            return keep_whole();
    }
    Polygon inside = facet.polygon;
    for (const Facet& side : solid.sides) {
        const Where where = Locate(inside, side.plane);
        if (where == Where::Front)
            return keep_whole();
        // What is in front of a side is outside for good, and the rest goes on to the next side. A
        // facet from x = 0 to 10 against a solid from 4 to 6 leaves 0 to 4 and 6 to 10 outside and
        // returns 4 to 6.
        if (where == Where::Across) {
            outside.push_back(facet.With(FrontPart(inside, side.plane)));
            inside = FrontPart(inside, -side.plane);
        }
    }
    return inside;
}

struct Sieved {
    std::vector<Facet> caught; // `front` is the fill of the last solid that holds each
    std::vector<Facet> passed;
};

// Goes from the last solid to the first, because the last one decides the fill. A caught piece is
// not shown to earlier solids, and the search ends when nothing is left to catch.
Sieved Sieve(const Facet& facet, Solids solids, Skin skin) {
    Sieved result = {{}, {facet}};
    const Bounds bounds = BoundsOf(facet.polygon);
    for (auto solid = solids.rbegin(); solid != solids.rend() && !result.passed.empty(); ++solid) {
        if (!(*solid)->bounds.Touches(bounds))
            continue;
        std::vector<Facet> outside;
        for (Facet& piece : result.passed) {
            // Tested again for each piece, since a piece can be clear of a solid that the whole
            // facet touches.
            if (!(*solid)->bounds.Touches(BoundsOf(piece.polygon)))
                outside.push_back(std::move(piece));
            else if (Polygon inside = Partition(piece, **solid, skin, outside); !inside.empty())
                result.caught.push_back({piece.plane, std::move(inside), piece.material, (*solid)->fill});
        }
        result.passed = std::move(outside);
    }
    return result;
}

// Every part of the facet comes back with a fill in front: that of the last solid there, or the
// background where there is none.
std::vector<Facet> SortAmong(const Facet& facet, Solids solids, Fill background) {
    Sieved sieved = Sieve(facet, solids, Skin::ByFront);
    for (Facet& piece : sieved.passed) {
        piece.front = background;
        sieved.caught.push_back(std::move(piece));
    }
    return std::move(sieved.caught);
}

// Keeps the order of the solids, on which Sieve relies. The pointers go stale if the solids are
// moved.
std::vector<const Solid*> Touching(std::span<const Solid> solids, const Bounds& bounds) {
    std::vector<const Solid*> near;
    for (const Solid& solid : solids)
        if (solid.bounds.Touches(bounds))
            near.push_back(&solid);
    return near;
}

// Adds what is left of `solid` around `hole`.
void Subtract(const Solid& solid, const Solid& hole, std::vector<Solid>& pieces) {
    // Slices off what lies in front of each side of the hole. A solid from x = 0 to 10 with a hole
    // from 4 to 6 leaves 0 to 4 and 6 to 10; the `rest`, 4 to 6, is inside the hole and is
    // dropped. The pieces are convex and do not overlap.
    const size_t count = pieces.size();
    Solid rest = solid;
    for (const Facet& side : hole.sides) {
        const Where where = Locate(rest.Corners(), side.plane);
        if (where == Where::Back)
            continue;
        // The rest lies wholly outside this side, so the two do not overlap. The slices made so
        // far are withdrawn and the solid stays in one piece.
        if (where != Where::Across) {
            pieces.resize(count);
            pieces.push_back(solid);
            return;
        }
        pieces.push_back(rest);
        pieces.back().Cut(-side.plane);
        rest.Cut(side.plane);
    }
}

// A box meets a convex solid with a side, with one of its own, or edge on edge.
std::vector<Point> ContactNormals(const Solid& solid, const Polygon& corners) {
    constexpr double SAME_DIRECTION = 1 - 1e-8;
    std::vector<Point> normals;
    const auto add = [&](const Point& normal) {
        if (std::none_of(normals.begin(), normals.end(),
                         [&](const Point& n) { return n.Dot(normal) > SAME_DIRECTION; }))
            normals.push_back(normal);
    };
    for (int axis = 0; axis < 3; axis++) {
        add(AxisVector(axis));
        add(-AxisVector(axis));
    }
    for (const Facet& side : solid.sides)
        add(side.plane.normal);
    for (const Facet& side : solid.sides) {
        for (size_t i = 0; i < side.polygon.size(); i++) {
            const Point edge = side.polygon[(i + 1) % side.polygon.size()] - side.polygon[i];
            for (int axis = 0; axis < 3; axis++) {
                const Point across = edge.Cross(AxisVector(axis));
                // The length is that of the edge's part at right angles to the axis. When it is
                // near zero the two are parallel and span no plane.
                if (across.Length() < 0.5)
                    continue;
                const Point normal = across.Unit();
                // An edge of the box can rest on this edge only if the whole solid is behind their
                // common plane. Other normals would just add cuts that change nothing.
                if (Locate(corners, {normal, normal.Dot(side.polygon[i])}) == Where::Back)
                    add(normal);
            }
        }
    }
    return normals;
}

} // namespace

// Cuts an oversized cube down by each side in turn, so the order of the sides does not change the
// shape.
Solid SolidOf(const Brush& brush) {
    Solid solid = EndlessSolid(brush.fill);
    for (const BrushSide& side : brush.sides) {
        // The normal need not have unit length; the distance is scaled with it. A normal of (0, 0,
        // 2) with a distance of 64 is the plane z = 32.
        const double length = Point(side.normal).Length();
        if (!(length > 0))
            throw std::invalid_argument("map: a brush side has no direction");
        solid.Cut({Point(side.normal) * (1 / length), side.dist / length}, &side.material);
    }
    // The cuts left nothing. Without any cut the cube would still have its sides, so there is at
    // least one brush side to name here.
    if (solid.sides.empty())
        throw std::invalid_argument("map: a brush of " + brush.sides[0].material.texture + " encloses nothing");
    // Where a side is missing, the bounds are still those of the starting cube, which exceed the
    // limit.
    for (int axis = 0; axis < 3; axis++)
        if (solid.bounds.mins[axis] < -WORLD_LIMIT || solid.bounds.maxs[axis] > WORLD_LIMIT)
            throw std::invalid_argument("map: a brush is not closed, or lies too far out");
    return solid;
}

Fill Space::FillAt(const Point& point) const {
    const auto last = std::find_if(solids.rbegin(), solids.rend(), [&](const Solid& s) { return s.Contains(point); });
    return last == solids.rend() ? background : last->fill;
}

std::vector<Facet> Space::SortByFront(const Facet& facet) const {
    return SortAmong(facet, Touching(solids, BoundsOf(facet.polygon)), background);
}

std::vector<Facet> Space::Surface() const {
    std::vector<Facet> surface;
    for (size_t i = 0; i < solids.size(); i++) {
        const Solid& solid = solids[i];
        const std::vector<const Solid*> earlier = Touching(std::span(solids).first(i), solid.bounds);
        const std::vector<const Solid*> later = Touching(std::span(solids).subspan(i + 1), solid.bounds);
        // What later solids cover is dropped, even where they only share the side, and what is
        // left is sorted by the earlier solids in front of it. So where two solids touch, the
        // later one alone supplies the surface.
        for (const Facet& side : solid.sides)
            for (const Facet& uncovered : Sieve(side, later, Skin::Inside).passed)
                for (Facet& piece : SortAmong(uncovered, earlier, background)) {
                    if (piece.front == solid.fill)
                        continue;
                    // The side of an air solid faces out into what it was carved from. Flipped, it
                    // faces the room and keeps the air brush's material.
                    if (solid.fill == Fill::Air) {
                        piece = piece.Flipped();
                        piece.front = Fill::Air;
                    }
                    surface.push_back(std::move(piece));
                }
    }
    return surface;
}

std::vector<Solid> Space::Obstacles(const Bounds& bounds) const {
    std::vector<Solid> obstacles;
    if (background != Fill::Air)
        obstacles.push_back(Solid::Box(bounds, Fill::Solid));
    // In order, so that air cuts only the obstacles before it and a later solid can close the gap
    // again. Obstacles may overlap.
    for (const Solid& solid : solids) {
        if (solid.fill != Fill::Air) {
            obstacles.push_back(solid);
            continue;
        }
        std::vector<Solid> pieces;
        for (Solid& obstacle : obstacles) {
            if (obstacle.bounds.Touches(solid.bounds))
                Subtract(obstacle, solid, pieces);
            else
                pieces.push_back(std::move(obstacle));
        }
        obstacles = std::move(pieces);
    }
    return obstacles;
}

Solid Widened(const Solid& solid, const Bounds& box) {
    const Polygon corners = solid.Corners();
    // The box's extents swap ends: for a solid from z = 0 to 64 and a box from -24 to 32, the
    // origin is kept out of -32 to 88. This is exact for axial sides and too large at slopes and
    // edges, which the cuts below trim.
    Solid widened = Solid::Box({solid.bounds.mins - box.maxs, solid.bounds.maxs - box.mins}, Fill::Solid);
    for (const Point& normal : ContactNormals(solid, corners)) {
        double reach = normal.Dot(corners[0]);
        for (const Point& corner : corners)
            reach = std::max(reach, normal.Dot(corner));
        // Moves the plane out until the box's nearest corner just touches the solid. For the
        // normal (0.6, 0, 0.8) and a box with mins of -16, -16, -24 that is 0.6 * 16 + 0.8 * 24 =
        // 28.8.
        for (int axis = 0; axis < 3; axis++)
            reach -= normal[axis] * (normal[axis] > 0 ? box.mins[axis] : box.maxs[axis]);
        widened.Cut({normal, reach});
    }
    return widened;
}

} // namespace formats::bsp
