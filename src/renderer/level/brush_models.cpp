// The world and the brush entities: finding the surfaces that the view sees, and having them drawn.
#include "renderer/level/brush_models.h"

#include "platform/batch.h"
#include "renderer/camera.h"
#include "renderer/cvars.h"
#include "renderer/efrags.h"
#include "renderer/level/lightmaps.h"
#include "renderer/level/sky.h"
#include "renderer/level/surfaces.h"
#include "renderer/lights.h"
#include "renderer/scene.h"
#include "resources/model.h"
#include "world/client_state.h"
#include "world/scene.h"

#include <GL/gl.h>

namespace {

// Finds the world and brush entity surfaces that the view can see, sorts them into lists and hands
// these on to be lit and drawn. R_MarkVisibleLeaves comes first and stamps the leaves seen from
// the view's leaf, with their parents. R_DrawWorldModel then walks the stamped part of the BSP,
// fills the chains, refreshes lightmaps and draws, and returns the liquid and mirror chains to its
// caller. R_DrawBrushEntity draws a brush entity, whose lightmaps the world's pass has refreshed.
// Stamps take the place of clearing: vis_frame_number for cells, render_frame_number for surfaces.
constexpr float FACING_EPSILON = 0.01f;

using SurfaceList = std::vector<const Surface*>;

struct LeafMarks {
    const BspLeaf* view_leaf_previous = nullptr; // null when they must be made again
    int vis_frame_number = 0;
};

struct WorldChains {
    SurfaceList ordinary, sky_chain, liquid_chain, mirror_chain;

    void Clear() {
        for (SurfaceList* chain : {&ordinary, &sky_chain, &liquid_chain, &mirror_chain})
            chain->clear();
    }
};

// These keep their memory from frame to frame.
LeafMarks marks;
WorldChains chains;
SurfaceList entity_surfaces;

// While it lives, what is drawn is in the frame of a brush entity.
class EntityMatrix {
public:
    explicit EntityMatrix(const ClientEntity& entity) {
        // The matrix applies when the batch is sent, so earlier drawing has to leave before it
        // changes.
        Batch_Flush();
        glPushMatrix();
        glTranslatef(entity.origin.x, entity.origin.y, entity.origin.z);
        // GL applies the last call to a point first: roll, then pitch, then yaw, then the move to
        // the origin.
        glRotatef(entity.angles[YAW], 0, 0, 1);
        glRotatef(entity.angles[PITCH], 0, 1, 0);
        glRotatef(entity.angles[ROLL], 1, 0, 0);
    }
    EntityMatrix(const EntityMatrix&) = delete;
    EntityMatrix& operator=(const EntityMatrix&) = delete;
    ~EntityMatrix() {
        Batch_Flush();
        glPopMatrix();
    }
};

void Light(Surface& surface) {
    if (gl_wireonly.IsOn())
        return;
    stat_world_polys++;
    R_RefreshSurfaceLightmap(surface);
}

void ChainSurface(Surface& surface, Mirrors mirrors) {
    if (gl_wireonly.IsOn()) {
        chains.ordinary.push_back(&surface);
    } else if (surface.flags & SURFACE_MIRROR && mirrors == Mirrors::LeftOpen) {
        chains.mirror_chain.push_back(&surface);
    } else {
        SurfaceList& chain = surface.flags & SURFACE_SKY         ? chains.sky_chain
                             : surface.flags & SURFACE_TURBULENT ? chains.liquid_chain
                                                                 : chains.ordinary;
        chain.push_back(&surface);
        Light(surface);
    }
}

void R_WalkWorldNode(BspCell& cell, Mirrors mirrors) {
    if (cell.contents == CONTENTS_SOLID || cell.visible_frame != marks.vis_frame_number ||
        R_BoxOutsideFrustum(cell.mins, cell.maxs))
        return;
    if (cell.IsLeaf()) {
        // Surfaces are just stamped here; the node that owns them chains them, once, however many
        // leaves share them.
        for (Surface* surface : cell.AsLeaf().surfaces)
            surface->visible_frame = render_frame_number;
        R_StoreEfrags(cell.AsLeaf());
        return;
    }

    const BspNode& node = cell.AsNode();
    const bool view_is_behind = node.plane->DistanceTo(view_origin) < 0;
    // The near side goes first, so that its leaves have stamped this node's surfaces before the
    // loop looks at them. Child 0 is the front, which the bool picks when the view is not behind.
    R_WalkWorldNode(*node.children[view_is_behind], mirrors);
    for (Surface& surface : node.surfaces) {
        const bool faces_view = view_is_behind == ((surface.flags & SURFACE_BACK) != 0);
        // Underwater surfaces pass from either side of their plane.
        if (surface.visible_frame == render_frame_number && (faces_view || surface.flags & SURFACE_UNDERWATER))
            ChainSurface(surface, mirrors);
    }
    R_WalkWorldNode(*node.children[!view_is_behind], mirrors);
}

// The edges that gl_wireframe, gl_wireonly and gl_showpolys ask for.
void DrawWires(const SurfaceList& surfaces) {
    if (!gl_wireframe.IsOn() && !gl_wireonly.IsOn() && !gl_showpolys.IsOn())
        return;
    for (const Surface* surface : surfaces)
        R_DrawOutlinePoly(*surface, gl_wireframe.IsOn() ? HiddenEdges::Show : HiddenEdges::Omit);
}

bool IsOutsideView(const ClientEntity& entity) {
    const Model& model = *entity.model;
    // The model's box holds just while it is unrotated; a turned one is tested with a cube of its
    // radius, which holds it at any angle.
    if (entity.angles == Vec3{})
        return R_BoxOutsideFrustum(entity.origin + model.mins, entity.origin + model.maxs);
    return R_BoxOutsideFrustum(entity.origin - Splat(model.radius), entity.origin + Splat(model.radius));
}

template <class Visit>
void ForEachFacingSurface(const ClientEntity& entity, const Visit& visit) {
    // With the view moved into the entity's frame, the planes of the model can be used as they
    // are.
    const Vec3 entity_view_origin = Math_IntoFrame(Math_AnglesToVectors(entity.angles), view_origin - entity.origin);
    for (Surface& surface : entity.model->brush.own_surfaces) {
        const float height = surface.plane->DistanceTo(entity_view_origin);
        // For a back surface the sign is turned, so a height of -5 counts as 5 in front; a surface
        // seen edge-on, within 0.01, is skipped.
        if ((surface.flags & SURFACE_BACK ? -height : height) > FACING_EPSILON)
            visit(surface);
    }
}

// Done ahead of all drawing: a lightmap that changes while it is in use makes the driver finish its work first.
void LightBrushEntities() {
    for (const ClientEntity* entity : visible_entities.All()) {
        if (!entity->model || entity->model->type != ModelType::Brush || IsOutsideView(*entity))
            continue;
        if (entity->model->brush.IsSubmodel())
            R_ApplyDynamicLightsTo(entity->model->brush);
        ForEachFacingSurface(*entity, Light);
    }
}

} // namespace

void R_ForgetVisibleLeaves() {
    marks.view_leaf_previous = nullptr;
}

void R_MarkVisibleLeaves() {
    if (marks.view_leaf_previous == view_leaf && !r_novis.IsOn())
        return;
    // Null matches no leaf, so the marks are made afresh as soon as r_novis is off.
    marks.view_leaf_previous = r_novis.IsOn() ? nullptr : view_leaf;
    marks.vis_frame_number++;

    const BrushData& world = cl.world_model->brush;
    const ByteSpan row = Mod_LeafVisibility(*view_leaf, *cl.world_model);
    for (int bit = 0; bit < world.visible_leaf_count; bit++) {
        if (!r_novis.IsOn() && !Mod_RowHasBit(row, bit))
            continue;
        // Bit 0 stands for leaf 1, as leaf 0 has no bit.
        BspLeaf& leaf = world.leaves[static_cast<size_t>(bit) + 1];
        // A cell that is stamped has its parents stamped too, so the climb can stop there.
        for (BspCell* cell = &leaf; cell && cell->visible_frame != marks.vis_frame_number; cell = cell->parent)
            cell->visible_frame = marks.vis_frame_number;
    }
}

DeferredSurfaces R_DrawWorldModel(Mirrors mirrors) {
    chains.Clear();
    R_WalkWorldNode(*cl.world_model->brush.root, mirrors);
    if (!gl_wireonly.IsOn()) {
        // Comes after the walk, which adds static entities to visible_entities, and before the
        // upload, which so covers the world and the entities together.
        LightBrushEntities();
        R_UploadLightmaps();
        R_DrawWorldSurfaces(chains.ordinary);
    }
    for (const SurfaceList* chain : {&chains.ordinary, &chains.sky_chain, &chains.liquid_chain})
        DrawWires(*chain);
    if (gl_wireframe.IsOn())
        DrawWires(chains.mirror_chain);
    R_DrawSky(chains.sky_chain);
    return {chains.liquid_chain, chains.mirror_chain};
}

void R_DrawBrushEntity(const ClientEntity& entity) {
    if (IsOutsideView(entity))
        return;
    entity_surfaces.clear();
    ForEachFacingSurface(entity, [](const Surface& surface) { entity_surfaces.push_back(&surface); });

    const EntityMatrix matrix(entity);
    if (!gl_wireonly.IsOn())
        R_DrawEntitySurfaces(entity_surfaces, entity.frame, entity.alpha);
    DrawWires(entity_surfaces);
}
