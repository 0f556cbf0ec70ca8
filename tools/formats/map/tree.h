// The binary space partition of a surface: planes that divide space until every cell has one fill.
#pragma once

#include "formats/map/space.h"

namespace formats::bsp {

// What a model is made of. A liquid shows only where `matter` is air.
struct Substance {
    Space matter;
    Space liquids;

    Fill FillAt(const Point& point) const;
};

struct TreeNode {
    static constexpr int NONE = -1;

    bool IsLeaf() const { return children[0] == NONE; }

    HalfSpace plane;                // canonical
    int children[2] = {NONE, NONE}; // front, back
    std::vector<Facet> facets;      // the drawn ones that lie in the plane
    Polygon section;                // the plane within the node's cell, while the structure is being divided
    Bounds bounds;                  // of the cell
    Point centre;                   // a point in the cell
    Fill fill = Fill::Solid;        // of a leaf

    // The topmost node at or above this one that no structure divides; its leaves share a visibility row.
    int cluster = NONE;
};

// A piece of a polygon, and the node that it came to rest in.
struct Landing {
    int node = 0;
    Polygon polygon;
};

// Node 0 is the root and is never a leaf. A node comes before its children, the front one first.
struct Tree {
    enum class Depth { Clusters, Leaves };

    // `structure` is divided first and is not drawn. `bounds` must hold all of the surface.
    Tree(std::vector<Facet> structure, std::vector<Facet> surface, const Substance& substance, const Bounds& bounds);

    // Splits a polygon among the cells below `node`. A piece that lies in a plane goes the way of `lean`.
    std::vector<Landing> Drop(int node, const Polygon& polygon, const Point& lean, Depth depth) const;

    std::vector<TreeNode> nodes;
};

} // namespace formats::bsp
