// From the facets of a tree to the faces of the file: few, small enough for a lightmap, and without cracks.
#pragma once

#include "core/bytes.h"
#include "formats/map/tree.h"

namespace formats::bsp {

// Texels from one light sample to the next.
constexpr int LUXEL_SIZE = 16;

struct Face {
    int node = 0;
    Vec3 normal;
    std::vector<Vec3> corners; // clockwise, exactly as the file will hold them
    std::string texture;
    TextureAxes axes;

    std::vector<int> styles; // at most four
    Bytes light;             // RGB samples, one map for each style

    bool IsSky() const { return texture.starts_with("sky"); }
    bool IsLiquid() const { return texture.starts_with('*') || texture.starts_with('!'); }
    bool HasLightmap() const { return !IsSky() && !IsLiquid(); }
    Polygon Outline() const { return {corners.begin(), corners.end()}; }
};

// In the order of their nodes.
std::vector<Face> MakeFaces(const Tree& tree);

} // namespace formats::bsp
