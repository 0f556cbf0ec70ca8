// Loads a fuzzer's model, and uses it as the engine would.
#include "support/loader_fuzzing.h"

#include "core/cvar.h"
#include "core/memory/hunk.h"
#include "core/vertex_normals.h"
#include "resources/alias.h"
#include "resources/model.h"
#include "resources/sprite.h"
#include "resources/texture.h"

#include <cstdlib>

namespace {

// Aborts instead of throwing, so that no handler can take a broken model for a refused one.
void Check(bool holds) {
    if (!holds)
        std::abort();
}

void UseSurface(const BrushData& brush, const Surface& surface) {
    Check(surface.texinfo->texture->width > 0 && surface.corners.size() >= 3);
    if (!surface.samples)
        return;
    // Works out where the surface's light ends as an offset into the lump. Each style in use adds
    // a full map of three bytes per sample: 17 by 9 samples with one style take 459 bytes.
    int64_t end = surface.samples - brush.light_data.data();
    for (size_t i = 0; i < MAX_SURFACE_STYLES && surface.styles[i] != NO_LIGHT_STYLE; i++)
        end += int64_t{3} * surface.LightmapWidth() * surface.LightmapHeight();
    Check(end >= 0 && end <= std::ssize(brush.light_data));
}

void UseBrush(const Model& model) {
    for (const Surface& surface : model.brush.own_surfaces)
        UseSurface(model.brush, surface);
    // One bit stands for one leaf, so 9 visible leaves need a row of at least 2 bytes.
    for (const BspLeaf& leaf : model.brush.leaves)
        Check(std::ssize(Mod_LeafVisibility(leaf, model)) * 8 >= model.brush.visible_leaf_count);
    // Finds the leaf at one corner of the bounds and climbs back, which proves that the parents
    // lead to the root.
    for (const BspCell* cell = &Mod_PointInLeaf(model.maxs, model); cell != model.brush.root; cell = cell->parent)
        Check(cell->parent != nullptr);
    for (const Hull& hull : model.brush.hulls) {
        // Goes down the hull for one point until a negative number, which is contents. The
        // comparison picks child 1 behind the plane and child 0 otherwise. A cycle on this path
        // would show as a hang.
        for (int number = hull.first_clip_node; number >= 0;) {
            const ClipNode& node = hull.clip_nodes[number];
            Check(node.plane < std::ssize(model.brush.planes));
            number = node.children[hull.planes[node.plane].DistanceTo(model.mins) < 0];
        }
    }
}

void UseAlias(const AliasHeader& data) {
    // Vertices are stored pose after pose. With 4 vertices and 3 poses there must be 12, so the
    // pose ranges checked next also bound the vertices.
    Check(data.skins.size() > 0 && data.vertices.size() == data.poses.size() * data.vertex_count);
    for (const AliasFrame& frame : data.frames)
        Check(frame.interval > 0 && frame.pose_count > 0 && frame.first_pose + frame.pose_count <= data.poses.size());
    for (const AliasCommand& command : data.commands) {
        for (const AliasCorner& corner : data.Corners(command))
            Check(corner.vertex >= 0 && corner.vertex < data.vertex_count);
    }
    for (PackedVertex vertex : data.vertices)
        Check(vertex.normal < NUM_VERTEX_NORMALS);
}

void UseSprite(const SpriteData& sprite) {
    // A single frame has no intervals but still counts as one; a group has one interval for each
    // frame.
    for (const SpriteGroup& group : sprite.groups)
        Check(group.frames.size() == std::max<size_t>(group.intervals.size(), 1));
}

} // namespace

// The cvar serves as the sign that the model manager is up, so later calls skip its setup.
CoreFixture& Fuzz_Core() {
    static CoreFixture core;
    if (!Cvar_Lookup("gl_subdivide_size"))
        Mod_Setup();
    return core;
}

void Fuzz_LoadModel(ByteSpan file) {
    Fuzz_Core().AddFile("model", file);
    const HunkScope level;
    // Taken before the load, so that a refused file can be shown to have left the low hunk where
    // it was.
    const int mark = Hunk_LowUsed();

    Model* model = nullptr;
    // A refusal leaves the pointer null, since the assignment is not reached.
    Fuzz_AllowRefusal([&] { model = Mod_LoadByName("model"); });
    if (!model)
        Check(Hunk_LowUsed() == mark);
    else if (model->type == ModelType::Brush)
        UseBrush(*model);
    else if (model->type == ModelType::Alias)
        UseAlias(Mod_Extradata(*model));
    else
        UseSprite(*model->sprite);

    // The next input comes under the same name, so nothing kept from this model may stand in for
    // it.
    Mod_MarkAllForReload();
    Cache_FlushCommand();
    gl_texture_table.clear();
}
