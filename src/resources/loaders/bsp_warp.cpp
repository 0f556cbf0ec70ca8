// Cuts sky and liquid surfaces into small polygons, so that moving their vertices looks smooth.
#include "resources/loaders/bsp.h"

#include "core/memory/hunk.h"
#include "core/numbers.h"
#include "resources/cvars.h"

namespace {

// Cuts a surface by repeated halving. GridFor picks the spacing, then R_SplitWarpPolygon cuts
// along a grid line near the middle of the first axis that allows it and calls itself on both
// halves. A piece that no axis can cut goes to AddPolygon, which puts it at the head of
// surface.polys. Grid lines are multiples of the spacing in map coordinates, not relative to the
// surface.
constexpr size_t MAX_WARP_VERTICES = 60;
constexpr float MIN_PIECE_SIZE = 8;

// A grid finer than this many cells across a surface is coarsened, so that no setting can fill the hunk.
constexpr float MAX_CELLS_ACROSS = 128;
constexpr float MIN_GRID = 16, MAX_GRID = 1 << 24;

using Polygon = std::vector<Vec3>;

struct Bounds {
    Vec3 mins, maxs;
};

// Needs at least one point, as the first one starts the box.
Bounds R_WarpBounds(std::span<const Vec3> points) {
    Bounds bounds{points[0], points[0]};
    for (Vec3 point : points)
        bounds = {Min(bounds.mins, point), Max(bounds.maxs, point)};
    return bounds;
}

std::array<Polygon, 2> Split(const Polygon& polygon, int axis, float position) {
    Polygon front, back;
    for (size_t i = 0; i < polygon.size(); i++) {
        const Vec3 from = polygon[i], to = polygon[(i + 1) % polygon.size()];
        const float from_distance = from[axis] - position, to_distance = to[axis] - position;
        if (from_distance >= 0)
            front.push_back(from);
        if (from_distance <= 0)
            back.push_back(from);
        // Both halves get the same new point, so they meet without a gap. Distances of 6 and -2
        // put it at 6 / 8 of the edge. A corner right on the line has already gone to both halves
        // and needs no new point.
        if (from_distance != 0 && to_distance != 0 && (from_distance > 0) != (to_distance > 0)) {
            front.push_back(Lerp(from, to, from_distance / (from_distance - to_distance)));
            back.push_back(front.back());
        }
    }
    return {front, back};
}

void AddPolygon(Surface& surface, const Polygon& polygon, std::string_view hunk_name) {
    SurfacePoly& poly = Hunk_Alloc<SurfacePoly>(hunk_name);
    poly = {surface.polys, Hunk_AllocArray<PolyVertex>(polygon.size(), hunk_name)};
    surface.polys = &poly;

    const auto& axes = surface.texinfo->axes;
    for (size_t i = 0; i < polygon.size(); i++)
        poly.vertices[i] = {polygon[i], Dot(polygon[i], axes[0].direction), Dot(polygon[i], axes[1].direction)};
}

void R_SplitWarpPolygon(Surface& surface, const Polygon& polygon, float grid, std::string_view hunk_name) {
    if (polygon.size() > MAX_WARP_VERTICES)
        Sys_Fatal("numverts = %i", static_cast<int>(polygon.size()));

    const Bounds bounds = R_WarpBounds(polygon);
    for (int axis = 0; axis < 3; axis++) {
        // The grid line nearest the centre: with a grid of 64 and an extent from 0 to 200, the cut
        // is at 128. Cuts that would leave less than 8 units on a side are skipped, which also
        // ends the recursion.
        const float middle = grid * std::floor((bounds.mins[axis] + bounds.maxs[axis]) / 2 / grid + 0.5f);
        if (bounds.maxs[axis] - middle < MIN_PIECE_SIZE || middle - bounds.mins[axis] < MIN_PIECE_SIZE)
            continue;
        for (const Polygon& half : Split(polygon, axis, middle))
            R_SplitWarpPolygon(surface, half, grid, hunk_name);
        return;
    }
    AddPolygon(surface, polygon, hunk_name);
}

float GridFor(const Surface& surface) {
    // The sign makes no difference to where the lines lie; 0 and NaN cut nothing.
    const float wanted = std::abs(gl_subdivide_size.value);
    float grid = wanted > 0 ? Com_Clamp(wanted, MIN_GRID, MAX_GRID) : MAX_GRID;

    const Bounds bounds = R_WarpBounds(surface.corners);
    const Vec3 size = bounds.maxs - bounds.mins;
    // An extent of 5000 with a grid of 16 exceeds 2048 and then 4096, so the grid ends at 64.
    while (std::max({size.x, size.y, size.z}) > grid * MAX_CELLS_ACROSS)
        grid *= 2;
    return grid;
}

} // namespace

void R_TessellateWarpSurface(Surface& surface, std::string_view hunk_name) {
    R_SplitWarpPolygon(surface, Polygon(surface.corners.begin(), surface.corners.end()), GridFor(surface), hunk_name);
}
