// One pass over the level: the world, and everything in it in an order that lets translucent things blend.
#include "renderer/scene.h"

#include "core/console.h"
#include "effects/flares.h"
#include "effects/glow.h"
#include "effects/particles.h"
#include "platform/clock.h"
#include "renderer/cvars.h"
#include "renderer/fog.h"
#include "renderer/hooks.h"
#include "renderer/level/brush_models.h"
#include "renderer/level/liquid.h"
#include "renderer/lights.h"
#include "renderer/models/alias_models.h"
#include "renderer/models/sprites.h"
#include "resources/model.h"
#include "sound/sound.h"
#include "world/client_trace.h"
#include "world/scene.h"

#include <GL/gl.h>

namespace {

// Draws one pass over the level, for the real view or for a mirror. R_DrawScene sets up fog,
// lights and matrices, draws the world, and then draws entities and particles on the far side of
// the liquid surfaces, the surfaces themselves, and the near side. In the mirror pass it skips the
// steps that mark leaves, add lights or move particles. Each pass raises render_frame_number, by
// which R_PrepareVisibleEntities recognises entities it has already listed.
constexpr float MAX_ENTITY_SCALE = 4;

constexpr float AIM_RANGE = 4096;
constexpr float LASER_RIGHT_OF_EYE = 16, LASER_BELOW_EYE = 8;
constexpr Color LASER_COLOR{0.7f, 0, 0};
constexpr int LASER_SPOT_SIZE = 80, LASER_SPOT_ALPHA = 155;
constexpr Rgb LASER_SPOT_COLOR{250, 100, 100};

constexpr float FOCUS_NEAR_RADIUS = 100, FOCUS_RADIUS_GROWTH = 400;
constexpr double FOCUS_SECONDS = 0.1;
constexpr float FOCUS_DECAY = 200;

struct DistantEntity {
    ClientEntity* entity;
    float squared_distance;
    // The place in the visible list. It breaks ties, because std::sort does not keep the order of
    // equals.
    size_t order;
};

// Both arrays are reused by each call of R_PrepareVisibleEntities, and its result points into
// sorted_entities. A second call overwrites the first one's list.
std::array<DistantEntity, MAX_VISIBLE_ENTITIES> by_distance;
std::array<ClientEntity*, MAX_VISIBLE_ENTITIES> sorted_entities;

void R_DrawLaserSight() {
    const Axes aim = Math_AnglesToVectors(cl.view_angles);
    const Vec3 end = view_origin + aim.forward * AIM_RANGE;
    Flare_AddColored(end, LASER_SPOT_SIZE, FlareType::ThroughWalls, LASER_SPOT_ALPHA, LASER_SPOT_COLOR);
    Batch_Begin(Primitive::Lines, {});
    Batch_Color(LASER_COLOR);
    // The beam starts to the right of and below the eye but ends on the line of sight, so it
    // closes in on the aim point. It is not traced against the world; its end is always 4096 units
    // away.
    Batch_Vertex(view_origin + aim.right * LASER_RIGHT_OF_EYE - Vec3{0, 0, LASER_BELOW_EYE});
    Batch_Vertex(end);
    Batch_End();
}

void R_UpdateFocusLight() {
    const Vec3 forward = Math_AnglesToVectors(cl.view_angles).forward;
    const TraceResult impact = Chase_WorldTrace(view_origin, view_origin + forward * AIM_RANGE);
    DynamicLight& light = CL_NewDynamicLight(0);
    light.origin = impact.end_pos;
    // The light widens with distance: a wall halfway along the range, 2048 units off, gives 100 +
    // 0.5 * 400 = 300.
    light.radius = FOCUS_NEAR_RADIUS + impact.fraction * FOCUS_RADIUS_GROWTH;
    // A short life is enough, as each pass of the real view renews the light while mod_focus is
    // on. Once it is off, the light is gone after a tenth of a second.
    light.die_time = cl.time + FOCUS_SECONDS;
    light.decay = FOCUS_DECAY;
}

void DrawEntity(ClientEntity& entity) {
    // The model must not be null; R_PrepareVisibleEntities has dropped the entities without one.
    switch (entity.model->type) {
    case ModelType::Brush: R_DrawBrushEntity(entity); break;
    case ModelType::Sprite: R_DrawSpriteEntity(entity); break;
    case ModelType::Alias: R_DrawAliasEntity(entity, AliasRole::InWorld); break;
    case ModelType::Picture: renderer_hooks.draw_pic_entity(entity); break;
    }
}

void R_DrawSortedEntities(std::span<ClientEntity* const> entities, bool in_liquid) {
    for (ClientEntity* entity : entities) {
        // Anything but empty counts as liquid here, so an entity whose origin lies in solid is
        // drawn with the submerged ones.
        if ((entity->leaf_contents != CONTENTS_EMPTY) == in_liquid)
            DrawEntity(*entity);
    }
}

// Everything that is in open air, or everything that is not.
void DrawMedium(std::span<ClientEntity* const> entities, bool in_liquid) {
    R_DrawSortedEntities(entities, in_liquid);
    if (gl_particles.IsOn())
        R_ParticleRender(in_liquid ? ParticlePass::Elsewhere : ParticlePass::OpenAir);
}

// What lies beyond the liquid's surface goes first, so that the surface blends over it.
void DrawAroundLiquids(std::span<const Surface* const> liquids) {
    const std::span<ClientEntity* const> entities = R_PrepareVisibleEntities();
    const bool view_in_liquid = cl.color_shifts[CSHIFT_CONTENTS].percent != 0;
    // With the eye in air this draws what is submerged, and the last call draws what is in the
    // open. With the eye in liquid the two change places.
    DrawMedium(entities, !view_in_liquid);
    R_DrawLiquidSurfaces(liquids);
    Flare_DrawAll();
    DrawMedium(entities, view_in_liquid);
}

// The world is most of the pixels, and the driver's threads can fill them while the entities are still being built.
void StartRasterizing() {
    Batch_Flush();
    glFlush();
}

double StartTiming() {
    Batch_Flush();
    // Waits for earlier GL work, so that it is not counted in this scene's time.
    glFinish();
    return Sys_Seconds();
}

void PrintSpeeds(double start_time) {
    Batch_Flush();
    Con_Write("%3i ms  %4i wpoly %4i epoly\n", static_cast<int>((Sys_Seconds() - start_time) * 1000), stat_world_polys,
              stat_entity_polys);
}

} // namespace

std::span<const Surface* const> R_DrawScene(ViewFlip flip) {
    // Comes before the r_norefresh check, so the fog zone is still updated when nothing is drawn.
    R_BlendFogZone();
    if (r_norefresh.IsOn())
        return {};
    const double start_time = r_speeds.IsOn() ? StartTiming() : 0;
    stat_world_polys = stat_entity_polys = 0;
    // Must go up before the entities are gathered. With an unchanged number those drawn in the
    // last pass would be taken for duplicates, and a mirror would show none of them.
    render_frame_number++;

    R_UpdateLightStyles();
    R_ApplyFog();
    R_LoadViewMatrices(flip);
    if (!in_mirror_pass)
        R_MarkVisibleLeaves();
    R_ApplyDynamicLights();

    // Inside the mirror pass, mirrors are drawn as ordinary surfaces, so a mirror seen in a mirror
    // does not ask for another pass.
    const bool reflects = r_mirroralpha.value < 1 && !in_mirror_pass;
    const DeferredSurfaces deferred = R_DrawWorldModel(reflects ? Mirrors::LeftOpen : Mirrors::AsOrdinarySurfaces);
    StartRasterizing();
    if (mod_lsig.IsOn() && !in_mirror_pass)
        R_DrawLaserSight();
    if (mod_focus.IsOn() && !in_mirror_pass)
        R_UpdateFocusLight();
    S_MixBetweenFrames();
    if (!in_mirror_pass)
        R_ParticleThink();
    DrawAroundLiquids(deferred.liquids);
    in_mirror_pass ? R_GlowDraw() : R_GlowFrame();

    if (r_speeds.IsOn())
        PrintSpeeds(start_time);
    return deferred.mirrors;
}

void R_SettleAlphaAndScale(ClientEntity& entity) {
    // Written as a negated range so that NaN is replaced as well. A value out of range becomes 1,
    // not the nearest limit: a scale of 4 stays, 4.5 turns into 1.
    if (!(entity.alpha > 0 && entity.alpha <= 1))
        entity.alpha = 1;
    if (!(entity.scale > 0 && entity.scale <= MAX_ENTITY_SCALE))
        entity.scale = 1;
}

std::span<ClientEntity* const> R_PrepareVisibleEntities() {
    size_t count = 0;
    for (ClientEntity* entity : visible_entities.All()) {
        const Vec3 offset = entity->origin - view_origin;
        const float squared_distance = Dot(offset, offset);
        // The negated comparison drops a distance of zero and a NaN alike. The mark drops an
        // entity that the list holds twice.
        if (!entity->model || !(squared_distance > 0) || entity->drawn_mark == render_frame_number)
            continue;
        entity->drawn_mark = render_frame_number;
        // R_DrawSortedEntities later sorts the entities into air and liquid by these contents.
        entity->leaf_contents = Mod_PointInLeaf(entity->origin, *cl.world_model).contents;
        R_SettleAlphaAndScale(*entity);
        by_distance[count] = {entity, squared_distance, count};
        count++;
    }

    const std::span listed(by_distance.data(), count);
    // Squared distances of 900, 2500 and 900 come out as the second, the first and the third
    // entity.
    std::sort(listed.begin(), listed.end(), [](const DistantEntity& a, const DistantEntity& b) {
        return a.squared_distance != b.squared_distance ? a.squared_distance > b.squared_distance : a.order < b.order;
    });
    std::transform(listed.begin(), listed.end(), sorted_entities.begin(),
                   [](const DistantEntity& item) { return item.entity; });
    return {sorted_entities.data(), count};
}
