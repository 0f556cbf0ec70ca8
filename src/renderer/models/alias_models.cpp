// Alias entities, MDL and MD2. Vertices are placed in the world here and not by a GL matrix, so that entities with one
// skin share a draw call.
#include "renderer/models/alias_models.h"

#include "core/numbers.h"
#include "core/random.h"
#include "effects/entity_effects.h"
#include "effects/flares.h"
#include "effects/generators.h"
#include "platform/batch.h"
#include "renderer/camera.h"
#include "renderer/cvars.h"
#include "renderer/models/alias_light.h"
#include "renderer/models/alias_motion.h"
#include "renderer/models/player_skin.h"
#include "renderer/scene.h"
#include "resources/alias.h"
#include "resources/model.h"
#include "world/client_trace.h"
#include "world/scene.h"

namespace {

// Draws one alias entity per call. It runs the entity's effects, drops it if it is hidden or out
// of view, and settles its placement and poses in a Figure. Each pass then fills mesh_positions
// and mesh_colors and sends them to the batch as strips and fans. Those two arrays are shared by
// all passes, so a mesh must be placed, coloured and drawn before the next one, such as its own
// shadow, overwrites them. MDL and MD2 take separate paths, which differ in skins, transparency,
// glow and shadow.
constexpr float OWN_PITCH_SHARE = 0.3f; // the player's body leans less than the view does
constexpr double SKIN_SLOTS_PER_SECOND = 10;
constexpr float SHATTERED_ALPHA = 0.2f;
constexpr int CORONA_ALPHA = 50;

constexpr float GROUND_SEARCH_DEPTH = 4096;
constexpr float MDL_SHADOW_FADE_HEIGHT = 60, MD2_SHADOW_FADE_HEIGHT = 20;
constexpr float MDL_SHADOW_SLOPE_LIFT = 20;
constexpr float MD2_SHADOW_LIFT = 1, MD2_SHADOW_SLOPE_PER_DEGREE = 0.02f;

// From a model's own coordinates to the world's.
struct Transform {
    // The axes carry the entity's scale, so they are not of unit length.
    Vec3 origin, x_axis, y_axis, z_axis;

    Vec3 operator()(Vec3 point) const { return origin + x_axis * point.x + y_axis * point.y + z_axis * point.z; }

    // Puts every point on the plane z = slope_x × x + slope_y × y, and lifts that by `height` units of the world.
    Transform Flattened(float height, float slope_x, float slope_y) const {
        // The zero z axis discards each point's own height, and the slopes put back a height that
        // depends on x and y alone. The lift uses the normalized axis, so the entity's scale does
        // not multiply it.
        return {origin + Normalized(z_axis) * height, x_axis + z_axis * slope_x, y_axis + z_axis * slope_y, {}};
    }
};

// A model's pitch counts upward, against the view's.
Transform R_EntityTransform(Placement placement, float scale) {
    const Vec3 angles = placement.angles;
    const Axes axes = Math_AnglesToVectors({-angles[PITCH], angles[YAW], angles[ROLL]});
    // The model's y axis points left, hence the negated right vector.
    return {placement.origin, axes.forward * scale, axes.right * -scale, axes.up * scale};
}

// One entity as it is shown in this frame.
struct Figure {
    // A reference, because shading stores the smoothed light back in the entity.
    ClientEntity& entity;
    const AliasHeader& header;
    Placement placement;
    PoseBlend poses;

    bool IsMd2() const { return entity.model->alias_format == AliasFormat::Md2; }
};

struct Ground {
    float depth; // below the entity's origin
    Vec3 normal;
};

// The mesh being drawn, vertex by vertex. Both keep their memory from one entity to the next.
std::vector<Vec3> mesh_positions;
// Runs parallel to mesh_positions: one vertex number indexes both, so both must be filled from the
// same figure before DrawCommand reads them.
std::vector<Color> mesh_colors;

void PlaceMesh(const Figure& figure, float fraction, const Transform& transform) {
    const AliasHeader& header = figure.header;
    // Each pose unpacks its own vertices before the blend. Both poses must have the same number of
    // vertices, since the loop counts only those of the first.
    const AliasPose &from_pose = header.poses[figure.poses.from], &to_pose = header.poses[figure.poses.to];
    const std::span from = header.PoseVertices(figure.poses.from), to = header.PoseVertices(figure.poses.to);
    mesh_positions.resize(from.size());
    for (size_t i = 0; i < from.size(); i++)
        mesh_positions[i] = transform(Lerp(from_pose.Unpack(from[i]), to_pose.Unpack(to[i]), fraction));
}

// Throws each vertex, axis by axis, up to two poses back or one ahead along its way.
void PlaceShatteredMesh(const Figure& figure, const Transform& transform) {
    const AliasHeader& header = figure.header;
    const AliasPose& pose = header.poses[figure.poses.to];
    const std::span from = header.PoseVertices(figure.poses.from), to = header.PoseVertices(figure.poses.to);
    mesh_positions.resize(from.size());
    for (size_t i = 0; i < from.size(); i++) {
        const auto thrown = [&] {
            // Even vertices are thrown by 0, -1 or -2 poses and odd ones by 1, 0 or -1, on top of
            // the fraction. At a fraction of 0.25, an odd vertex that draws 2 lands at -0.75.
            return figure.poses.fraction + static_cast<float>(static_cast<int>(i % 2) - Com_Random() % 3);
        };
        const Vec3 start = pose.Unpack(from[i]);
        // Each call of thrown draws its own random number, so the axes scatter independently.
        mesh_positions[i] = transform(start + Scaled(pose.Unpack(to[i]) - start, {thrown(), thrown(), thrown()}));
    }
}

void ShadeMesh(const Figure& figure, float alpha) {
    // Fullbright models return before R_UpdateEntityLight, so their remembered light is left
    // alone. The size comes from mesh_positions, which must therefore be placed first.
    if (figure.entity.model->fullbright) {
        mesh_colors.assign(mesh_positions.size(), {.a = alpha});
        return;
    }
    const Vec3 light = R_UpdateEntityLight(figure.entity) * (figure.IsMd2() ? r_ambient2.value : 1);
    const ShadeRow shades = R_ShadeRowAt(figure.entity.angles[YAW]);
    const std::span from = figure.header.PoseVertices(figure.poses.from),
                    to = figure.header.PoseVertices(figure.poses.to);
    mesh_colors.resize(from.size());
    for (size_t i = 0; i < from.size(); i++) {
        const float first = shades[from[i].normal];
        // Blends the shades of the two poses' normals, not the normals themselves: shades of 1.0
        // and 1.6 at a fraction of 0.25 give 1.15.
        const Vec3 lit = light * (first + (shades[to[i].normal] - first) * figure.poses.fraction);
        mesh_colors[i] = {lit.x, lit.y, lit.z, alpha};
    }
}

void DrawCommand(const AliasHeader& header, const AliasCommand& command, const DrawState& state) {
    Batch_Begin(command.is_fan ? Primitive::TriangleFan : Primitive::TriangleStrip, state);
    for (const AliasCorner& corner : header.Corners(command)) {
        const auto vertex = static_cast<size_t>(corner.vertex);
        Batch_Color(mesh_colors[vertex]);
        Batch_Vertex(mesh_positions[vertex], corner.s, corner.t);
    }
    Batch_End();
}

void DrawMesh(const AliasHeader& header, const DrawState& state) {
    for (const AliasCommand& command : header.commands)
        DrawCommand(header, command, state);
}

// Draws over the skin with the positions and colours that the skin pass left behind, so nothing
// may refill them in between.
void DrawFullbrightMask(const AliasHeader& header, int mask) {
    for (const AliasCommand& command : header.commands) {
        if (command.may_glow)
            DrawCommand(header, command, {.texture = mask});
    }
}

const AliasSkin& SkinOf(const Figure& figure) {
    const int skin = figure.entity.skin;
    // A skin number out of range falls back to skin 0, so the model must have at least one.
    return figure.header.skins[skin >= 0 && skin < figure.header.skins.size() ? skin : 0];
}

size_t SkinSlot() {
    // Each slot lasts a tenth of a second: at 1.27 seconds the count is 12, which then wraps at
    // SKIN_SLOTS.
    return static_cast<unsigned>(Com_TruncateToInt(cl.time * SKIN_SLOTS_PER_SECOND)) % SKIN_SLOTS;
}

// 0 unless the entity is a player who wears colours.
int PlayerSkinOf(const ClientEntity& entity) {
    if (entity.colormap == 0 || gl_nocolors.IsOn())
        return 0;
    for (int player = 0; player < cl.max_clients; player++) {
        // Players are recognised by address: player 0 is client_entities[1]. A player whose skin
        // has not been built yet also gives 0, and the caller then uses the model's own skin.
        if (&entity == &client_entities[static_cast<size_t>(player) + 1])
            return R_PlayerSkinTexture(player);
    }
    return 0;
}

// The first look that applies decides: flickering beats shattering, and both beat the chase
// camera's transparency and the entity's own alpha. A shattered model is faint only while it is
// between two poses.
float MdlAlpha(const Figure& figure) {
    const ClientEntity& entity = figure.entity;
    if (entity.effects3 == LOOK_FLICKERING)
        return static_cast<float>(Com_Random() % 100) / 100;
    if (entity.effects3 == LOOK_SHATTERED && figure.poses.fraction > 0 && !entity.model->fullbright)
        return SHATTERED_ALPHA;
    if (&entity == &CL_ViewEntity() && chase_active.IsOn() && chase_trans.IsOn())
        return chase_trans.value;
    return entity.alpha;
}

void GL_DrawAliasBlendedFrame(const Figure& figure) {
    const Transform transform = R_EntityTransform(figure.placement, figure.entity.scale);
    if (figure.entity.effects3 == LOOK_SHATTERED)
        PlaceShatteredMesh(figure, transform);
    else
        PlaceMesh(figure, figure.poses.fraction, transform);
    ShadeMesh(figure, MdlAlpha(figure));

    const AliasSkin& skin = SkinOf(figure);
    const int player_skin = PlayerSkinOf(figure.entity);
    // A player's skin stands in for every slot, while the fullbright mask still follows the slot
    // of the moment.
    DrawMesh(figure.header,
             {.texture = player_skin != 0 ? player_skin : skin.textures[SkinSlot()], .env = TexEnv::Modulate});
    if (const int mask = skin.fullbright_textures[SkinSlot()]; mask != 0 && gl_fbr.IsOn())
        DrawFullbrightMask(figure.header, mask);
}

void R_DrawMd2FrameLerp(const Figure& figure) {
    PlaceMesh(figure, figure.poses.fraction, R_EntityTransform(figure.placement, figure.entity.scale));
    ShadeMesh(figure, figure.entity.alpha);
    DrawMesh(figure.header, {.texture = SkinOf(figure).textures[0], .env = TexEnv::Modulate});
}

bool CastsShadow(const Model& model) {
    return r_shadows.IsOn() && !model.noshadow;
}

Ground GroundBelow(Vec3 point) {
    const TraceResult trace = Chase_WorldTrace(point, point - Vec3{0, 0, GROUND_SEARCH_DEPTH});
    return {point.z - trace.end_pos.z, trace.plane_normal};
}

// The mesh pressed flat. It has faded away once the model's underside is `fade_height` above the ground.
void DrawShadow(const Figure& figure, const Transform& flattening, Ground ground, float fade_height) {
    // The model's lowest point is mins.z, usually negative. With mins.z at -24 and a fade height
    // of 60, a depth of 24 leaves the entity's alpha whole, 54 takes 0.5 off it, and 84 takes off
    // 1.
    const float alpha = figure.entity.alpha - (ground.depth + figure.entity.model->mins.z) / fade_height;
    if (alpha <= 0)
        return;
    // Overwrites the body's mesh, so the body must already be drawn. The shadow has its own
    // fraction and may be at another point between the poses than the body.
    PlaceMesh(figure, figure.poses.shadow_fraction, flattening);
    mesh_colors.assign(mesh_positions.size(), {0, 0, 0, alpha});
    DrawMesh(figure.header, {.depth_write = false});
}

// Lies along the slope of the ground.
void R_DrawAliasBlendedShadow(const Figure& figure) {
    const Ground ground = GroundBelow(figure.entity.origin);
    // Pitch and roll are dropped so that z stays vertical; the slopes are measured from a level
    // plane.
    const Placement upright{figure.placement.origin, {0, figure.placement.angles[YAW], 0}};
    const Vec3 normal = Math_IntoFrame(Math_AnglesToVectors({0, figure.entity.angles[YAW], 0}), ground.normal);
    // Subtracting the depth brings the shadow from the origin down to the ground. The lift is 0 on
    // level ground and grows with the slope: a normal.z of 0.8 adds 4 units.
    const float height = (1 - normal.z) * MDL_SHADOW_SLOPE_LIFT - ground.depth;
    DrawShadow(figure, R_EntityTransform(upright, figure.entity.scale).Flattened(height, -normal.x, -normal.y), ground,
               MDL_SHADOW_FADE_HEIGHT);
}

// Leans against the model's own pitch and roll, which keeps it roughly level.
void R_DrawMd2Shadow(const Figure& figure) {
    const Ground ground = GroundBelow(figure.entity.origin);
    // A pitch of 10 degrees gives a slope of -0.2, close to the tangent of the angle, which
    // cancels most of the rise of the tilted x axis.
    const Vec3 slopes = figure.placement.angles * -MD2_SHADOW_SLOPE_PER_DEGREE;
    const Transform flattening = R_EntityTransform(figure.placement, figure.entity.scale)
                                     .Flattened(MD2_SHADOW_LIFT - ground.depth, slopes[PITCH], slopes[ROLL]);
    DrawShadow(figure, flattening, ground, MD2_SHADOW_FADE_HEIGHT);
}

void DrawMdl(const Figure& figure) {
    const Model& model = *figure.entity.model;
    if (model.drawmesh)
        GL_DrawAliasBlendedFrame(figure);
    if (gl_glows.IsOn() && model.glow_radius != 0)
        R_DrawModelGlow(figure.entity);
    if (model.drawmesh && CastsShadow(model))
        R_DrawAliasBlendedShadow(figure);
}

void R_SetupZ2AliasFrame(const Figure& figure) {
    R_DrawMd2FrameLerp(figure);
    if (CastsShadow(*figure.entity.model))
        R_DrawMd2Shadow(figure);
}

Placement Place(ClientEntity& entity, AliasRole role) {
    Placement goal{entity.origin, entity.angles};
    // Changes the copy only: a pitch of 60 is shown as 18, while the entity keeps its 60.
    if (&entity == &CL_ViewEntity())
        goal.angles[PITCH] *= OWN_PITCH_SHARE;
    // A weapon bypasses the glide, so its remembered motion is not updated, unless it has
    // LOOK_TRAILING.
    return role == AliasRole::Weapon && entity.effects3 != LOOK_TRAILING ? goal : R_EntityTransformLerped(entity, goal);
}

void BlowBubbles(const ClientEntity& entity) {
    // The chance is rolled on each call, so the number of bubbles depends on how often the entity
    // is drawn. The leaf is looked up only after the roll succeeds.
    if (r_autobubbles.IsOn() && Com_Chance(r_autobubbles.value) &&
        Mod_PointInLeaf(entity.origin, *cl.world_model).contents == CONTENTS_WATER)
        R_FxBubbleSingle(entity.origin);
}

// Allows for any turn, the scale, the glow and the shadow, or they would be cut off at the edge of a view or a mirror.
bool IsOutsideView(const ClientEntity& entity) {
    const Model& model = *entity.model;
    // The glow radius is not scaled: a bounds radius of 30 at scale 2 beats a glow of 40 and gives
    // 60. The shadow's drop uses the MDL height for both formats, as it is the larger.
    const Vec3 reach = Splat(std::max(Mod_BoundsRadius(model.mins, model.maxs) * entity.scale, model.glow_radius));
    const Vec3 shadow_drop{0, 0, CastsShadow(model) ? MDL_SHADOW_FADE_HEIGHT : 0};
    return R_BoxOutsideFrustum(entity.origin - reach - shadow_drop, entity.origin + reach);
}

void DrawFigure(ClientEntity& entity, AliasRole role) {
    const AliasHeader& header = Mod_Extradata(*entity.model);
    stat_entity_polys += header.triangle_count;
    // Placement and poses are settled once here, so that the body and its shadow share them.
    const Figure figure{entity, header, Place(entity, role), R_BlendPoses(entity, header)};
    if (figure.IsMd2())
        R_SetupZ2AliasFrame(figure);
    else
        DrawMdl(figure);
}

} // namespace

void R_DrawAliasEntity(ClientEntity& entity, AliasRole role) {
    const Model& model = *entity.model;
    // Effects come before the tests for hiding and visibility, so even an entity that is not drawn
    // produces them.
    if (model.effect.code != MODELFX_NONE)
        R_ModelAutoEffects(entity);
    if (entity.effects3 == LOOK_HIDDEN)
        return;
    if (model.effect.parameter != 0)
        Flare_AddWhite(entity.origin, model.effect.parameter, FlareType::Plain, CORONA_ALPHA);
    // A builtin model may show a glow but never reaches DrawFigure, which would ask for its mesh
    // data.
    if (model.builtin) {
        if (model.glow_radius != 0)
            R_DrawModelGlow(entity);
        return;
    }

    BlowBubbles(entity);
    // An entity out of view skips DrawFigure, so its glides and remembered light stand still until
    // it is seen again.
    if (role == AliasRole::Weapon || !IsOutsideView(entity))
        DrawFigure(entity, role);
}
