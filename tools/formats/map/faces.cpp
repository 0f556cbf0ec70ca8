// From the facets of a tree to the faces of the file: few, small enough for a lightmap, and without cracks.
#include "formats/map/faces.h"

#include <algorithm>
#include <array>
#include <map>

namespace formats::bsp {
namespace {

// A lightmap holds 18 by 18 samples; this span leaves room for rounding at both ends.
constexpr double MAX_TEXEL_SPAN = 15 * LUXEL_SIZE;

// The loader takes at most 60 corners on a sky or a liquid, and adds some as it subdivides them.
constexpr size_t MAX_CORNERS = 48;

// Applied after welding, which can squeeze a thin piece to almost nothing.
constexpr double MIN_AREA = 0.02;
// Corners closer than this count as one. The same distance decides whether a corner lies on an
// edge.
constexpr double WELD_DISTANCE = 0.03;

bool Coincide(const Point& a, const Point& b) {
    return (a - b).Dot(a - b) < WELD_DISTANCE * WELD_DISTANCE;
}

// A facet while it grows by merging. `bounds` must be widened along with the polygon, since it is
// the quick test for neighbours.
struct Patch {
    Facet facet;
    TextureAxes axes;
    Bounds bounds;

    // Does not compare the planes' distances, so it only suits facets of the same node, which lie
    // in one plane.
    bool LooksLike(const Patch& other) const {
        return facet.front == other.facet.front && facet.plane.normal.Dot(other.facet.plane.normal) > 0 &&
               axes.s_axis == other.axes.s_axis && axes.t_axis == other.axes.t_axis &&
               axes.s_offset == other.axes.s_offset && axes.t_offset == other.axes.t_offset &&
               facet.material->texture == other.facet.material->texture;
    }
};

// The outline without the corners at which it runs straight on, or nothing when it is not convex.
Polygon ConvexCorners(const Polygon& outline, const Point& normal) {
    Polygon corners;
    for (size_t i = 0; i < outline.size(); i++) {
        const Point& before = outline[(i + outline.size() - 1) % outline.size()];
        const Point& after = outline[(i + 1) % outline.size()];
        // How far the corner stands out from the line between its neighbours. The sign assumes an
        // outline that runs clockwise when seen from the side the normal points to. Within the
        // tolerance the corner counts as straight and is left out.
        const double bulge = normal.Cross(after - before).Unit().Dot(outline[i] - before);
        if (bulge < -ON_EPSILON)
            return {};
        if (bulge > ON_EPSILON)
            corners.push_back(outline[i]);
    }
    return corners.size() >= 3 ? corners : Polygon();
}

// The union of two polygons that share an edge, when it is convex.
Polygon Joined(const Polygon& a, const Polygon& b, const Point& normal) {
    // Both outlines run the same way round, so a shared edge appears reversed in the other: a[i]
    // meets b[j + 1], and a[i + 1] meets b[j].
    for (size_t i = 0; i < a.size(); i++) {
        for (size_t j = 0; j < b.size(); j++) {
            if (!Coincide(a[i], b[(j + 1) % b.size()]) || !Coincide(a[(i + 1) % a.size()], b[j]))
                continue;
            Polygon outline;
            // Each loop leaves out one end of the shared edge, so both ends appear once. Two
            // squares give 3 + 3 corners, of which ConvexCorners drops the two now in a straight
            // line.
            for (size_t k = 1; k < a.size(); k++)
                outline.push_back(a[(i + k) % a.size()]);
            for (size_t k = 1; k < b.size(); k++)
                outline.push_back(b[(j + k) % b.size()]);
            return ConvexCorners(outline, normal);
        }
    }
    return {};
}

std::vector<Patch> MergeFacets(const TreeNode& node) {
    std::vector<Patch> patches;
    for (const Facet& facet : node.facets) {
        // Uses the node's own normal, flipped to the facet's side, so that facets on the same side
        // agree exactly.
        const Point normal = node.plane.normal * (facet.plane.normal.Dot(node.plane.normal) > 0 ? 1 : -1);
        Patch patch = {facet, facet.material->AxesOn(normal.Narrowed()), BoundsOf(facet.polygon)};
        patch.facet.plane.normal = normal;
        for (size_t i = 0; i < patches.size();) {
            const Patch& other = patches[i++];
            if (!patch.bounds.Touches(other.bounds) || !patch.LooksLike(other))
                continue;
            if (Polygon joined = Joined(patch.facet.polygon, other.facet.polygon, normal); !joined.empty()) {
                patch.facet.polygon = std::move(joined);
                // Must come before the erase, which leaves `other` dangling.
                patch.bounds.Add(other.bounds);
                patches.erase(patches.begin() + static_cast<ptrdiff_t>(i - 1));
                // The grown patch may now fit ones it was refused by, so the search starts again.
                i = 0;
            }
        }
        patches.push_back(std::move(patch));
    }
    return patches;
}

void SplitToFitLightmap(const Polygon& polygon, const TextureAxes& axes, std::vector<Polygon>& pieces) {
    for (const Point axis : {axes.s_axis, axes.t_axis}) {
        const auto [low, high] = std::minmax_element(
            polygon.begin(), polygon.end(), [&](const Point& a, const Point& b) { return a.Dot(axis) < b.Dot(axis); });
        // The axis is already divided by the texture's scale, so this is in texels. The offsets
        // shift both ends alike and can be left out.
        const double span = (*high - *low).Dot(axis);
        if (span <= MAX_TEXEL_SPAN + ON_EPSILON)
            continue;
        const double parts = std::ceil(span / MAX_TEXEL_SPAN);
        // Cuts at a whole number of texels, near a multiple of an equal share. A span of 2.5 times
        // the limit makes three parts: the cut falls at about one third, and the larger piece is
        // cut again in the recursion.
        const double cut = std::round(low->Dot(axis) + span * std::floor(parts / 2) / parts);
        // The cut is measured along an axis that need not have length 1, so it is divided by that
        // length to become a plane distance.
        const HalfSpace plane = {axis.Unit(), cut / axis.Length()};
        SplitToFitLightmap(FrontPart(polygon, plane), axes, pieces);
        SplitToFitLightmap(FrontPart(polygon, -plane), axes, pieces);
        // The recursive calls have checked both axes for each half, so nothing is left to do here.
        return;
    }
    pieces.push_back(polygon);
}

// The corners of all faces, so that neighbours use the very same ones.
class CornerGrid {
public:
    Vec3 Weld(Point point) {
        // The first corner stored at a spot wins, and later ones nearby take its exact value.
        // BspWriter matches vertexes byte for byte, so neighbours share vertexes and edges only
        // because of this.
        for (const Vec3 known : Within(Bounds{point, point}))
            if (Coincide(known, point))
                return known;
        // Pulls coordinates that are almost whole onto the whole number; adding 0.0 clears a
        // negative zero.
        for (int axis = 0; axis < 3; axis++)
            if (std::abs(point[axis] - std::round(point[axis])) < ON_EPSILON / 2)
                point[axis] = std::round(point[axis]) + 0.0;
        return cells[CellOf(point)].emplace_back(point.Narrowed());
    }

    // The known corners that lie along the edge, between its ends and in order.
    std::vector<Vec3> Along(const Point& from, const Point& to) const {
        const Point direction = (to - from).Unit();
        const double length = (to - from).Length();
        const auto progress = [&](Vec3 corner) { return (Point(corner) - from).Dot(direction); };
        std::vector<Vec3> corners = Within(BoundsOf({from, to}));
        // The box around a slanted edge holds many corners that are not on it, so each is compared
        // with its nearest point on the line. Those at the ends are the edge's own corners.
        std::erase_if(corners, [&](Vec3 corner) {
            const double at = progress(corner);
            return at < WELD_DISTANCE || at > length - WELD_DISTANCE || !Coincide(from + direction * at, corner);
        });
        std::stable_sort(corners.begin(), corners.end(), [&](Vec3 a, Vec3 b) { return progress(a) < progress(b); });
        return corners;
    }

private:
    using Cell = std::array<int, 3>;

    static Cell CellOf(const Point& point) {
        constexpr double CELL_SIZE = 128;
        // Rounds down rather than towards zero, so -1 falls in cell -1 and not in cell 0 with 1.
        const auto step = [](double value) { return static_cast<int>(std::floor(value / CELL_SIZE)); };
        return {step(point.x), step(point.y), step(point.z)};
    }

    std::vector<Vec3> Within(const Bounds& exact_bounds) const {
        // The margin also finds corners just across a cell border.
        const Bounds bounds = exact_bounds.Grown(WELD_DISTANCE);
        const Cell low = CellOf(bounds.mins), high = CellOf(bounds.maxs);
        std::vector<Vec3> found;
        // Cells are sorted by x, then y, then z, so for each x and y one run through the map
        // covers the range of z, and cells without corners cost nothing.
        for (int x = low[0]; x <= high[0]; x++)
            for (int y = low[1]; y <= high[1]; y++)
                for (auto cell = cells.lower_bound({x, y, low[2]});
                     cell != cells.end() && cell->first <= Cell{x, y, high[2]}; ++cell)
                    for (const Vec3 corner : cell->second)
                        if (bounds.Touches({corner, corner}))
                            found.push_back(corner);
        return found;
    }

    std::map<Cell, std::vector<Vec3>> cells;
};

std::vector<Vec3> WeldCorners(const Polygon& polygon, CornerGrid& grid) {
    std::vector<Vec3> corners;
    // Corners that weld to the same point are kept once, which avoids edges of no length.
    for (const Point& point : polygon)
        if (const Vec3 corner = grid.Weld(point); std::find(corners.begin(), corners.end(), corner) == corners.end())
            corners.push_back(corner);
    return corners;
}

// A corner in the middle of a neighbour's edge would leave a crack of stray pixels.
void CloseCracks(Face& face, const CornerGrid& grid) {
    std::vector<Vec3> corners;
    // Starts at the face's own corners, which are all kept; only added ones are dropped at the
    // limit. A face with 46 can take two more.
    size_t count = face.corners.size();
    for (size_t i = 0; i < face.corners.size(); i++) {
        corners.push_back(face.corners[i]);
        for (const Vec3 corner : grid.Along(face.corners[i], face.corners[(i + 1) % face.corners.size()]))
            if (count++ < MAX_CORNERS)
                corners.push_back(corner);
    }
    face.corners = std::move(corners);
}

} // namespace

std::vector<Face> MakeFaces(const Tree& tree) {
    std::vector<Face> faces;
    CornerGrid grid;
    // Goes node by node, which keeps each node's faces together as Layout needs them.
    for (size_t node = 0; node < tree.nodes.size(); node++) {
        for (const Patch& patch : MergeFacets(tree.nodes[node])) {
            Face face = {static_cast<int>(node),
                         patch.facet.plane.normal.Narrowed(),
                         {},
                         patch.facet.material->texture,
                         patch.axes};
            std::vector<Polygon> pieces;
            // Only the lightmap limits the size, so faces without one stay whole.
            if (face.HasLightmap())
                SplitToFitLightmap(patch.facet.polygon, patch.axes, pieces);
            else
                pieces.push_back(patch.facet.polygon);
            for (const Polygon& piece : pieces) {
                face.corners = WeldCorners(piece, grid);
                if (AreaOf(face.Outline()) >= MIN_AREA)
                    faces.push_back(face);
            }
        }
    }
    // A second pass, because a corner on this face's edge may come from a face made later; the
    // grid has to be complete first.
    for (Face& face : faces)
        CloseCracks(face, grid);
    return faces;
}

} // namespace formats::bsp
