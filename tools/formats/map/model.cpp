// One model of a map, the world or an entity's, compiled from its brushes.
#include "formats/map/model.h"

#include "formats/map/parallel.h"

namespace formats::bsp {
namespace {

// How far a tree's cells reach beyond the brushes.
constexpr double TREE_MARGIN = 1024;
// How far the rock of a non-air background reaches past the brushes in BuildHulls. It has to
// exceed the 1 unit by which BuildHull's air box reaches past them, or a shell of air would be
// left around a room at the edge.
constexpr double ROCK_THICKNESS = 16;

// The boxes are relative to the mover's origin, so the first one for version 29 reaches 24 below
// it and 32 above. Their order becomes the order of CompiledModel::hulls.
std::vector<Bounds> HullBoxes(int version) {
    if (version == 30)
        return {{{-16, -16, -36}, {16, 16, 36}}, {{-32, -32, -32}, {32, 32, 32}}, {{-16, -16, -18}, {16, 16, 18}}};
    return {{{-16, -16, -24}, {16, 16, 32}}, {{-32, -32, -24}, {32, 32, 64}}};
}

// The brushes as they matter to the eye, to visibility and to moving boxes.
struct Layers {
    // Liquids are kept apart from matter here, and go into neither of the other two layers.
    Substance drawn;
    Space structure;
    Space obstacles;
    Bounds bounds;
};

// Keeps the order of the brushes within each layer, since a later solid replaces an earlier one.
// Only `matter`, `structure` and `obstacles` take the background; the liquids keep air as theirs.
Layers SortBrushes(const std::vector<Brush>& brushes, Fill background) {
    Layers layers = {{{background}}, {background}, {background}};
    for (const Brush& brush : brushes) {
        const Solid solid = SolidOf(brush);
        layers.bounds.Add(solid.bounds);
        if (brush.fill == Fill::Water || brush.fill == Fill::Slime || brush.fill == Fill::Lava) {
            layers.drawn.liquids.solids.push_back(solid);
            continue;
        }
        // Air carves into what came before it, so it has to go into all three layers whatever its
        // role. Otherwise a room could be open to the eye and closed to a moving box.
        const BrushRole role = brush.fill == Fill::Air ? BrushRole::Structure : brush.role;
        if (role != BrushRole::Barrier)
            layers.drawn.matter.solids.push_back(solid);
        if (role != BrushRole::Ornament)
            layers.obstacles.solids.push_back(solid);
        if (role == BrushRole::Structure)
            layers.structure.solids.push_back(solid);
    }
    // A model without brushes gets the bounds of a single point, so that they can still be grown.
    if (layers.bounds.Empty())
        layers.bounds.Add(Point());
    return layers;
}

// Walls are divided where they enter a liquid, because the loader marks whole faces as under water.
void AddWalls(const Substance& substance, std::vector<Facet>& surface) {
    for (Facet& facet : substance.matter.Surface()) {
        // Between two fills that are not air nothing is drawn, but the tree must still divide
        // there. Without a material, Distribute drops the facet once its plane is used.
        if (facet.front != Fill::Air) {
            facet.material = nullptr;
            surface.push_back(std::move(facet));
            continue;
        }
        for (Facet& piece : substance.liquids.SortByFront(facet))
            surface.push_back(std::move(piece));
    }
}

// A liquid's surface is seen from both sides, and only where it has no wall on either.
void AddLiquidSurfaces(const Substance& substance, std::vector<Facet>& surface) {
    // SortByFront looks at one side only, so each piece is flipped and sorted again to learn what
    // matter lies behind it.
    for (const Facet& facet : substance.liquids.Surface())
        for (const Facet& outer : substance.matter.SortByFront(facet))
            for (const Facet& inner : substance.matter.SortByFront(outer.Flipped()))
                if (outer.front == Fill::Air && inner.front == Fill::Air) {
                    surface.push_back(inner);
                    surface.push_back(inner.Flipped());
                }
}

Tree BuildDrawTree(const Layers& layers) {
    std::vector<Facet> surface;
    AddWalls(layers.drawn, surface);
    AddLiquidSurfaces(layers.drawn, surface);
    return {layers.structure.Surface(), std::move(surface), layers.drawn, layers.bounds.Grown(TREE_MARGIN)};
}

Tree BuildHull(const Layers& layers, const std::vector<Solid>& obstacles, const Bounds& box) {
    // Obstacles only add solid, so in a solid background this box first clears the space that they
    // then fill. It must stay the first solid.
    Substance widened = {{layers.obstacles.background, {Solid::Box(layers.bounds.Grown(1), Fill::Air)}}};
    for (const Solid& obstacle : obstacles)
        widened.matter.solids.push_back(Widened(obstacle, box));
    return {{}, widened.matter.Surface(), widened, layers.bounds.Grown(TREE_MARGIN)};
}

std::vector<Tree> BuildHulls(const Layers& layers, int version) {
    const std::vector<Solid> obstacles = layers.obstacles.Obstacles(layers.bounds.Grown(ROCK_THICKNESS));
    const std::vector<Bounds> boxes = HullBoxes(version);
    // Tree has no default constructor, hence the optionals. Each job writes only its own slot and
    // shares the obstacles read-only.
    std::vector<std::optional<Tree>> built(boxes.size());
    ForEachInParallel(boxes.size(), [&](size_t i) { built[i] = BuildHull(layers, obstacles, boxes[i]); });
    std::vector<Tree> hulls;
    for (std::optional<Tree>& hull : built)
        hulls.push_back(std::move(*hull));
    return hulls;
}

} // namespace

CompiledModel CompileModel(std::vector<Brush> brushes, const ModelOptions& options) {
    // Puts the model's origin at zero: with an origin at x = 64, a brush from 64 to 96 ends up
    // from 0 to 32.
    for (Brush& brush : brushes)
        brush.Move(-options.origin);
    const Layers layers = SortBrushes(brushes, options.background);
    CompiledModel model = {options.origin, layers.bounds, BuildDrawTree(layers)};
    model.faces = MakeFaces(model.tree);
    for (TreeNode& node : model.tree.nodes)
        node.facets.clear(); // they point into the brushes
    model.hulls = BuildHulls(layers, options.version);
    if (options.visibility)
        model.visibility = ComputeVisibility(model.tree, layers.structure);
    return model;
}

} // namespace formats::bsp
