// The binary space partition of a surface: planes that divide space until every cell has one fill.
#include "formats/map/tree.h"

#include <algorithm>
#include <limits>

namespace formats::bsp {
namespace {

// Each candidate is measured against all facets, so this bounds the work per node.
constexpr size_t MAX_CANDIDATES = 32;

// The cost of a dividing plane, in units of one facet of imbalance.
constexpr double SPLIT_COST = 8;
// A facet in the plane is done with and divides nothing further down, so it counts in the plane's
// favour.
constexpr double COPLANAR_GAIN = 4;
constexpr double OBLIQUE_COST = 12;
// Grows with the list, so oblique planes are put off while many facets remain: among 100 facets
// one costs 12 + 50 = 62 extra.
constexpr double OBLIQUE_COST_PER_FACET = 0.5;

// A facet that is within the tolerance of a plane without being parallel to it is a sliver.
constexpr double PARALLEL = 0.99;

struct Region {
    Solid cell;
    Point centre; // kept apart from the cell, which may be too thin to have one
    std::vector<Facet> structure, surface;
};

// Lower is better, and it can be negative. An axial plane with 3 facets in front, 1 behind, 1 in
// it and 1 across costs 2 - 4 + 8 = 6.
double Cost(const HalfSpace& plane, const std::vector<Facet>& facets) {
    double cost = plane.IsAxial() ? 0 : OBLIQUE_COST + OBLIQUE_COST_PER_FACET * static_cast<double>(facets.size());
    int balance = 0;
    for (const Facet& facet : facets) {
        switch (Locate(facet.polygon, plane)) {
        case Where::Front: balance++; break;
        case Where::Back: balance--; break;
        case Where::On: cost -= COPLANAR_GAIN; break;
        case Where::Across: cost += SPLIT_COST; break;
        }
    }
    return cost + std::abs(balance);
}

// Needs at least one facet. The result refers into `facets`, so it is valid only until they are
// moved.
const Facet& ChooseDivider(const std::vector<Facet>& facets) {
    const size_t candidates = std::min(facets.size(), MAX_CANDIDATES);
    const Facet* best = &facets[0];
    double best_cost = std::numeric_limits<double>::max();
    for (size_t i = 0; i < candidates; i++) {
        // Spreads the candidates evenly over the list: of 100 facets it tries 0, 3, 6, 9, 12 and
        // so on up to 96. Up to 32 facets are all tried.
        const Facet& candidate = facets[i * facets.size() / candidates];
        if (const double cost = Cost(candidate.plane, facets); cost < best_cost) {
            best = &candidate;
            best_cost = cost;
        }
    }
    return *best;
}

// Moves the facets to the sides of the plane, and returns the drawn ones that lie in it.
std::vector<Facet> Distribute(std::vector<Facet> facets, const HalfSpace& plane, std::vector<Facet>& front,
                              std::vector<Facet>& back) {
    std::vector<Facet> drawn;
    for (Facet& facet : facets) {
        switch (Locate(facet.polygon, plane)) {
        case Where::Front: front.push_back(std::move(facet)); break;
        case Where::Back: back.push_back(std::move(facet)); break;
        case Where::On:
            // Facets without a material and slivers end here too. As the divider lies in its own
            // plane, it never reaches a child, so the lists run out and Grow comes to an end.
            if (facet.material && std::abs(facet.plane.normal.Dot(plane.normal)) > PARALLEL)
                drawn.push_back(std::move(facet));
            break;
        case Where::Across:
            front.push_back(facet.With(FrontPart(facet.polygon, plane)));
            back.push_back(facet.With(FrontPart(facet.polygon, -plane)));
            break;
        }
    }
    return drawn;
}

Region RegionBehind(const HalfSpace& plane, Solid cell, const Point& point_on_plane) {
    cell.Cut(plane);
    // When the cut leaves nothing of the cell, a point just behind the plane stands in, so that
    // the fill can still be looked up on the right side.
    const Point centre = cell.sides.empty() ? point_on_plane - plane.normal * ON_EPSILON : CentreOf(cell.Corners());
    return {std::move(cell), centre};
}

int Grow(std::vector<TreeNode>& nodes, Region region, int cluster, const Substance& substance) {
    // Adding nodes can move the whole vector, so `node` must not be used after the first recursive
    // call; the children are set through the index.
    const int index = static_cast<int>(nodes.size());
    TreeNode& node = nodes.emplace_back();
    node.bounds = region.cell.bounds;
    node.bounds.Add(region.centre);
    node.centre = region.centre;
    // The structure has run out, so this node heads a cluster and hands its index to everything
    // below it.
    if (cluster == TreeNode::NONE && region.structure.empty())
        cluster = index;
    node.cluster = cluster;
    // Nothing divides the cell any more, so it has one fill and its centre speaks for all of it.
    if (region.structure.empty() && region.surface.empty()) {
        node.fill = substance.FillAt(region.centre);
        return index;
    }

    // Structure goes first, so that clusters are bounded by structure alone and other surfaces
    // only divide them inside.
    const Facet& divider = ChooseDivider(region.structure.empty() ? region.surface : region.structure);
    // Taken now because the divider belongs to a list that is moved away below.
    const Point on_plane = CentreOf(divider.polygon);
    // Canonical may turn the plane around, so front and back refer to the node's plane and not to
    // the way the divider faces.
    node.plane = divider.plane.Canonical();
    // Openings between clusters are sought in these sections, so none is needed inside a cluster.
    // The cell is moved away below, so this has to come first.
    if (cluster == TreeNode::NONE)
        node.section = region.cell.Section(node.plane);
    Region front = RegionBehind(-node.plane, region.cell, on_plane);
    Region back = RegionBehind(node.plane, std::move(region.cell), on_plane);
    Distribute(std::move(region.structure), node.plane, front.structure, back.structure);
    node.facets = Distribute(std::move(region.surface), node.plane, front.surface, back.surface);

    const int front_child = Grow(nodes, std::move(front), cluster, substance);
    const int back_child = Grow(nodes, std::move(back), cluster, substance);
    nodes[index].children[0] = front_child;
    nodes[index].children[1] = back_child;
    return index;
}

} // namespace

Fill Substance::FillAt(const Point& point) const {
    const Fill fill = matter.FillAt(point);
    return fill == Fill::Air ? liquids.FillAt(point) : fill;
}

Tree::Tree(std::vector<Facet> structure, std::vector<Facet> surface, const Substance& substance, const Bounds& bounds) {
    Region whole = {Solid::Box(bounds, Fill::Air), (bounds.mins + bounds.maxs) * 0.5, std::move(structure),
                    std::move(surface)};
    // The root may not be a leaf, so an empty model is divided by a level plane through its
    // middle.
    if (whole.structure.empty() && whole.surface.empty()) {
        const HalfSpace middle = {AxisVector(2), whole.centre.z};
        whole.surface.push_back({middle, whole.cell.Section(middle)});
    }
    Grow(nodes, std::move(whole), TreeNode::NONE, substance);
}

std::vector<Landing> Tree::Drop(int node, const Polygon& polygon, const Point& lean, Depth depth) const {
    std::vector<Landing> landed, falling = {{node, polygon}};
    while (!falling.empty()) {
        Landing piece = std::move(falling.back());
        falling.pop_back();
        const TreeNode& at = nodes[piece.node];
        // A leaf belongs to a cluster as well, so with either depth a piece stops before it could
        // run out of children.
        if (depth == Depth::Leaves ? at.IsLeaf() : at.cluster != TreeNode::NONE) {
            landed.push_back(std::move(piece));
            continue;
        }
        const Where where = Locate(piece.polygon, at.plane);
        if (where == Where::Across) {
            falling.push_back({at.children[0], FrontPart(piece.polygon, at.plane)});
            falling.push_back({at.children[1], FrontPart(piece.polygon, -at.plane)});
        } else {
            // A piece in the plane has no side of its own. It goes to the front if `lean` points
            // that way, and to the back otherwise, even when `lean` runs along the plane.
            const bool front = where == Where::On ? lean.Dot(at.plane.normal) > 0 : where == Where::Front;
            falling.push_back({at.children[front ? 0 : 1], std::move(piece.polygon)});
        }
    }
    return landed;
}

} // namespace formats::bsp
