// The drawing of ordinary surfaces. Opaque ones look the same in any order, so they are drawn a layer at a time and
// texture by texture, which takes few changes of state.
#include "renderer/level/surfaces.h"

#include "core/error.h"
#include "core/host_state.h"
#include "core/numbers.h"
#include "renderer/cvars.h"
#include "renderer/level/layers.h"
#include "renderer/level/lightmaps.h"
#include "renderer/level/polygons.h"
#include "renderer/level/surface_effects.h"
#include "renderer/video.h"
#include "resources/model.h"
#include "resources/rscript.h"
#include "world/client_state.h"

namespace {

// Draws brush surfaces with their light and extra layers, and decides in what order. Each surface
// is first paired with the current frame of its texture, then either drawn at once or put in one
// of two shared queues, which are sorted by texture, drawn layer by layer and emptied. For the
// world, scripted and opaque surfaces are queued to the end. For entities, the opaque queue is
// flushed before anything that must keep its place in the order. Both entry points leave the
// queues empty on return.
constexpr double ANIMATION_STEPS_PER_SECOND = 10;
constexpr int MAX_ANIMATION_LINKS = 100;
// A black texel leaves the picture as it was, so a mask drawn this way needs no alpha.
constexpr Blend BLEND_OVER_BY_COLOR{BlendFactor::SrcColor, BlendFactor::OneMinusSrcColor};

struct TexturedSurface {
    const Surface* surface;
    const BrushTexture* texture; // the current frame
    bool merges_geocaustics = false;
    std::array<int, 4> sort_key{};
};

using SurfaceGroup = std::span<const TexturedSurface>;

// These keep their memory from frame to frame.
std::vector<TexturedSurface> opaque_queue, scripted_queue;

// Near ones still go first within a texture, to hide what lies behind them early.
void Enqueue(std::vector<TexturedSurface>& queue, TexturedSurface item) {
    // Compared from left to right: texture, lightmap, merging, then place in the queue. The place
    // is unique, so no two keys are equal and std::sort, which is not stable, still keeps the
    // order of arrival among surfaces that share the rest.
    item.sort_key = {item.texture->texture, R_LightmapTexture(*item.surface), item.merges_geocaustics,
                     static_cast<int>(queue.size())};
    queue.push_back(item);
}

void SortByTextures(std::vector<TexturedSurface>& queue) {
    std::sort(queue.begin(), queue.end(),
              [](const TexturedSurface& a, const TexturedSurface& b) { return a.sort_key < b.sort_key; });
}

// `state` gives everything but the textures.
void DrawLitTextures(SurfaceGroup group, DrawState state, Color color = {}) {
    for (const TexturedSurface& item : group) {
        state.texture = item.texture->texture;
        state.lightmap = gl_mtex_available ? R_LightmapTexture(*item.surface) : 0;
        // The colour is not passed on here. Only EnqueueOpaque sets this flag, and its queue is
        // drawn with the default colour.
        if (item.merges_geocaustics)
            R_DrawMergedWithGeoCaustics(*item.surface, state);
        else
            R_DrawPolygons(*item.surface, state, color);
    }
    if (gl_mtex_available)
        return;
    // Without multitexture, light is a second pass that multiplies what the first one drew: a
    // texel of 0.8 under light of 0.5 ends as 0.4. The first pass must therefore be complete for
    // these surfaces.
    for (const TexturedSurface& item : group) {
        const DrawState lighting{
            .texture = R_LightmapTexture(*item.surface), .blend = BLEND_MULTIPLY, .depth_write = false};
        R_DrawPolygons(*item.surface, lighting, {},
                       [](const PolyVertex& vertex) { Batch_Vertex(vertex.position, vertex.light_s, vertex.light_t); });
    }
}

void DrawLayer(SurfaceGroup group, void (*draw)(const Surface&), unsigned required_flags = 0) {
    for (const TexturedSurface& item : group) {
        // A surface needs all of the required flags; the default of 0 lets every surface through.
        if ((item.surface->flags & required_flags) == required_flags)
            draw(*item.surface);
    }
}

void DrawGeoCaustics(SurfaceGroup group) {
    for (const TexturedSurface& item : group) {
        // Merged surfaces got their caustics along with their texture in DrawLitTextures, and
        // would show them twice.
        if (!item.merges_geocaustics)
            R_DrawGeoCausticsLayer(*item.surface);
    }
}

void DrawFullbrights(SurfaceGroup group) {
    const Blend blend = gl_mtex_available ? BLEND_ALPHA : BLEND_OVER_BY_COLOR;
    for (const TexturedSurface& item : group) {
        // A texture whose mask is 0 has nothing to add.
        if (const int mask = item.texture->fullbright_texture)
            R_DrawPolygons(*item.surface, {.texture = mask, .blend = blend, .depth_write = false});
    }
}

// The layers, like the texture scripts, need multitexture.
void DrawWithLayers(SurfaceGroup group, Blend blend) {
    DrawLitTextures(group, {.blend = blend});
    if (gl_mtex_available) {
        if (gl_caustics.IsOn())
            DrawLayer(group, R_DrawCausticsLayer, SURFACE_UNDERWATER);
        if (gl_geocaustics.IsOn())
            DrawGeoCaustics(group);
        // Draws nothing itself: it plants temporary entities, using DrawLayer only to pick the
        // surfaces.
        DrawLayer(group, R_SpawnAutoGrass, SURFACE_GRASS);
        if (gl_detail.IsOn())
            DrawLayer(group, R_DrawDetailLayer);
    }
    // Comes after the light, which would otherwise darken these texels.
    if (gl_fbr.IsOn())
        DrawFullbrights(group);
}

void EnqueueOpaque(TexturedSurface item) {
    // Has to be settled before queueing, since the flag is part of the sort key.
    item.merges_geocaustics = gl_mtex_available && gl_geocaustics.IsOn() && R_CanMergeGeoCaustics(*item.surface);
    Enqueue(opaque_queue, item);
}

void DrawOpaqueQueue() {
    SortByTextures(opaque_queue);
    DrawWithLayers(opaque_queue, BLEND_OFF);
    opaque_queue.clear();
}

float StageCoordinate(const Rscript& stage, float along, float across, float scroll_speed) {
    const double scroll = scroll_speed * host_real_seconds;
    // Speed 0.3 after 12.5 seconds gives 3.75, which becomes 0.75. Because floor rounds down,
    // speed -0.3 gives -3.75 + 4 = 0.25, so the offset stays between 0 and 1 in both directions.
    const double offset = scroll - std::floor(scroll); // whole repeats would only cost precision
    return along + static_cast<float>(offset + RScript_Turbulence(stage, along, across));
}

Vec3 StagePosition(const Rscript& stage, Vec3 point) {
    if (stage.turbvert == 0)
        return point;
    const auto ripple = [](float along) { return static_cast<float>(std::sin(RScript_RipplePhase(along))); };
    // x sways with y and y with x, both scaled by the ripple of z; the height never changes. Each
    // sways by at most turbvert. The shift comes from the position alone, not from the polygon, so
    // polygons that share a corner stay joined.
    return point + Vec3{ripple(point.y), ripple(point.x), 0} * (ripple(point.z) * stage.turbvert);
}

void DrawStageTexture(const TexturedSurface& item, int script) {
    const Rscript& stage = rscript_table[static_cast<size_t>(script)];
    // A stage without a map shows the surface's own texture, in its current animation frame.
    const int texture = !stage.map   ? item.texture->texture
                        : stage.anim ? RScript_CurrentAnimTexture(script)
                                     : stage.map_texture;
    const DrawState state{.texture = texture, .lightmap = R_LightmapTexture(*item.surface)};
    R_DrawPolygons(*item.surface, state, {}, [&](const PolyVertex& vertex) {
        // The t coordinate is made by the same function with s and t swapped. Light coordinates
        // pass through unchanged, so shadows stay put while the texture scrolls.
        Batch_Vertex(StagePosition(stage, vertex.position), StageCoordinate(stage, vertex.s, vertex.t, stage.scroll_s),
                     StageCoordinate(stage, vertex.t, vertex.s, stage.scroll_t), vertex.light_s, vertex.light_t);
    });
}

void DrawScriptStage(SurfaceGroup group, int script) {
    const Rscript& stage = rscript_table[static_cast<size_t>(script)];
    for (const TexturedSurface& item : group)
        DrawStageTexture(item, script);
    if (stage.envmap && gl_envmap.IsOn())
        DrawLayer(group, R_DrawEnvMapLayer);
    // The stage itself asks for caustics, so SURFACE_UNDERWATER is not required here.
    if (stage.water)
        DrawLayer(group, R_DrawCausticsLayer);
    for (const TexturedSurface& item : group) {
        R_DrawScriptDetailLayer(*item.surface, stage.detail_texture, stage.detail_scale);
        for (const Rscript::Grass& grass : stage.grass)
            R_SpawnScriptGrass(*item.surface, grass.model, grass.density);
        if (stage.smokefire)
            R_SpawnSmokeFire(*item.surface, stage.smokefire_height, stage.smokefire_rate);
    }
}

bool IsScripted(const BrushTexture& texture) {
    // Without multitexture a scripted texture is drawn as an ordinary one.
    return texture.script != 0 && gl_mtex_available;
}

// The surfaces share one texture.
void R_DrawScriptedPoly(SurfaceGroup group) {
    // The group must not be empty, as its first surface supplies the script for all. Each stage is
    // finished for the whole group before the next one starts.
    for (const int stage : rscript_table[static_cast<size_t>(group.front().texture->script)].stages)
        DrawScriptStage(group, stage);
}

void DrawScriptedQueue() {
    SortByTextures(scripted_queue);
    for (auto first = scripted_queue.begin(); first != scripted_queue.end();) {
        // Runs are split by BrushTexture, while the sort goes by texture number. Two BrushTextures
        // with one number may thus give several short runs, but no run ever mixes two scripts.
        const auto end = std::find_if(first, scripted_queue.end(),
                                      [&](const TexturedSurface& item) { return item.texture != first->texture; });
        R_DrawScriptedPoly({first, end});
        first = end;
    }
    scripted_queue.clear();
}

void R_DrawTranslucentPoly(const TexturedSurface& item, float alpha) {
    DrawLitTextures({&item, 1}, {.env = TexEnv::Modulate, .alpha_test = mod_version30 && gl_mtex_available},
                    {.a = alpha});
}

TexturedSurface Textured(const Surface& surface, int entity_frame) {
    return {&surface, &R_TextureAnimation(*surface.texinfo->texture, entity_frame)};
}

} // namespace

const BrushTexture& R_TextureAnimation(const BrushTexture& base, int entity_frame) {
    // An entity with a nonzero frame keeps the base chain if there is no alternate.
    const BrushTexture* frame = entity_frame != 0 && base.alternate ? base.alternate : &base;
    if (frame->anim_total == 0)
        return *frame;

    const auto steps = static_cast<unsigned>(Com_TruncateToInt(cl.time * ANIMATION_STEPS_PER_SECOND));
    // Each frame covers the steps from anim_min up to but not including anim_max. At 2.37 seconds
    // 23 steps have passed; with an anim_total of 4 that is step 3, and the links are followed to
    // the frame that covers it.
    const auto step = static_cast<int>(steps % static_cast<unsigned>(frame->anim_total));
    for (int links = 0; step < frame->anim_min || step >= frame->anim_max; links++) {
        frame = frame->anim_next;
        if (!frame)
            Sys_Fatal("R_TextureAnimation: broken cycle");
        // Stops a chain in which no frame covers the step, which would otherwise loop for ever.
        if (links == MAX_ANIMATION_LINKS)
            Sys_Fatal("R_TextureAnimation: infinite cycle");
    }
    return *frame;
}

// Nothing behind a surface of the world ever shows through it, so those that blend need not wait for the others.
void R_DrawWorldSurfaces(std::span<const Surface* const> surfaces) {
    for (const Surface* surface : surfaces) {
        const TexturedSurface item = Textured(*surface, 0);
        // Scripts are tested before alpha here, so a scripted texture with alpha keeps its script.
        // R_DrawEntitySurfaces tests the other way round.
        if (IsScripted(*item.texture))
            Enqueue(scripted_queue, item);
        else if (item.texture->has_alpha)
            DrawWithLayers({&item, 1}, BLEND_ALPHA);
        else
            EnqueueOpaque(item);
    }
    DrawScriptedQueue();
    DrawOpaqueQueue();
}

void R_DrawEntitySurfaces(std::span<const Surface* const> surfaces, int entity_frame, float alpha) {
    for (const Surface* surface : surfaces) {
        const TexturedSurface item = Textured(*surface, entity_frame);
        if (alpha != 1 || item.texture->has_alpha) {
            // Opaque surfaces given earlier must be in the picture before this one blends with it.
            DrawOpaqueQueue();
            R_DrawTranslucentPoly(item, alpha);
        } else if (IsScripted(*item.texture)) {
            DrawOpaqueQueue();
            R_DrawScriptedPoly({&item, 1});
        } else {
            EnqueueOpaque(item);
        }
    }
    // Anything left queued would be drawn in the middle of the next call's surfaces.
    DrawOpaqueQueue();
}

void R_DrawOutlinePoly(const Surface& surface, HiddenEdges hidden_edges) {
    // With the depth test off, edges behind other surfaces show as well.
    const DrawState state{.blend = BLEND_OFF, .depth_test = hidden_edges == HiddenEdges::Omit};
    for (const SurfacePoly* poly = surface.polys; poly; poly = poly->next) {
        Batch_Begin(Primitive::LineLoop, state);
        for (const PolyVertex& vertex : poly->vertices)
            Batch_Vertex(vertex.position);
        Batch_End();
    }
}
