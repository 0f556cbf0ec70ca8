// The layers that go over an ordinary surface.
#include "renderer/level/layers.h"

#include "core/host_state.h"
#include "renderer/cvars.h"
#include "renderer/flat/draw.h"
#include "renderer/level/liquid.h"
#include "renderer/level/polygons.h"
#include "resources/image.h"
#include "world/view.h"

namespace {

// Mid-grey leaves the picture as it is; lighter and darker texels lighten and darken it.
constexpr Blend BLEND_DOUBLE_MULTIPLY{BlendFactor::DstColor, BlendFactor::SrcColor};

constexpr Color DETAIL_GROUND{0, 0, 1, 0.1f}; // shows where a detail texture is transparent
constexpr float CAUSTICS_SCALE = -0.0234375f;
// Does two jobs: it sets how tightly the ripple follows the other coordinate, and how fast the
// moving pattern's phase runs. A change here alters the still pattern too.
constexpr double CAUSTICS_RATE = 0.5;
constexpr double STILL_CAUSTICS_PHASE = 5;

int detail_texture = 0, geodetail_texture = 0;

// Each coordinate is pushed aside by a sine of the other, which bends straight texture lines into
// ripples. With along and across 0 and phase 5, the turbulence is about -7.71, and the result
// about 0.181.
float CausticsCoordinate(float along, float across, double phase) {
    return (along + R_Turbulence(across * CAUSTICS_RATE + phase)) * CAUSTICS_SCALE;
}

// The surface itself must be drawn first: this blend only multiplies what is already in the
// picture.
void DrawCaustics(const Surface& surface, int texture, double phase) {
    if (texture == 0)
        return;
    const DrawState state{.texture = texture, .blend = BLEND_DOUBLE_MULTIPLY, .depth_write = false};
    R_DrawPolygons(surface, state, {}, [&](const PolyVertex& vertex) {
        Batch_Vertex(vertex.position, CausticsCoordinate(vertex.s, vertex.t, phase),
                     CausticsCoordinate(vertex.t, vertex.s, phase));
    });
}

} // namespace

void R_LoadLayerTextures() {
    detail_texture = GL_TextureFromImageFile("textures/detail", {.mipmap = true});
    geodetail_texture = GL_TextureFromImageFile("textures/geodetail", {.mipmap = true});
}

void R_DrawCausticsLayer(const Surface& surface) {
    // At half a radian a second, the pattern repeats after 4π, or about 12.6 seconds.
    DrawCaustics(surface, shiny_texture, host_real_seconds * CAUSTICS_RATE);
}

void R_DrawGeoCausticsLayer(const Surface& surface) {
    DrawCaustics(surface, geodetail_texture, STILL_CAUSTICS_PHASE);
}

// Fog tints each pass by itself, and the moving pattern lies between the two.
bool R_CanMergeGeoCaustics(const Surface& surface) {
    return geodetail_texture != 0 && !gl_fogenable.IsOn() && !(surface.flags & SURFACE_UNDERWATER) &&
           Batch_HasPatternUnit();
}

// Does not test for a missing texture as the separate layers do, so R_CanMergeGeoCaustics must
// have agreed first. The state is a copy, and the caller's own keeps its pattern.
void R_DrawMergedWithGeoCaustics(const Surface& surface, DrawState state) {
    state.pattern = geodetail_texture;
    R_DrawPolygons(surface, state, {}, [](const PolyVertex& vertex) {
        // The same function and phase as in R_DrawGeoCausticsLayer, so the pattern stays in place
        // when a surface changes between merged and separate drawing.
        Batch_PatternCoordinates(CausticsCoordinate(vertex.s, vertex.t, STILL_CAUSTICS_PHASE),
                                 CausticsCoordinate(vertex.t, vertex.s, STILL_CAUSTICS_PHASE));
        Batch_Vertex(vertex.position, vertex.s, vertex.t, vertex.light_s, vertex.light_t);
    });
}

void R_DrawDetailLayer(const Surface& surface) {
    R_DrawScriptDetailLayer(surface, detail_texture, gl_detailscale.value);
}

void R_DrawScriptDetailLayer(const Surface& surface, int texture, float scale) {
    if (texture == 0)
        return;
    // Whole repeats keep the grain continuous where the surface's texture wraps: 18.7 becomes 18.
    // A scale between 0 and 1 becomes 0, which gives all vertices the same texel.
    const float repeats = std::trunc(scale);
    const DrawState state{
        .texture = texture, .env = TexEnv::Decal, .blend = BLEND_DOUBLE_MULTIPLY, .depth_write = false};
    R_DrawPolygons(surface, state, DETAIL_GROUND, [&](const PolyVertex& vertex) {
        Batch_Vertex(vertex.position, vertex.s * repeats, vertex.t * repeats);
    });
}

void R_DrawEnvMapLayer(const Surface& surface) {
    if (shiny_texture == 0)
        return;
    const DrawState state{.texture = shiny_texture, .blend = BLEND_MULTIPLY, .depth_write = false};
    R_DrawPolygons(surface, state, {}, [](const PolyVertex& vertex) {
        // The coordinates are the sideways and upward parts of the direction from the eye. A
        // vertex straight ahead gets (0, 0), and turning or moving the view slides the texture
        // over the surface.
        const Vec3 direction = Normalized(vertex.position - view_origin);
        Batch_Vertex(vertex.position, Dot(direction, view_right), Dot(direction, view_up));
    });
}
