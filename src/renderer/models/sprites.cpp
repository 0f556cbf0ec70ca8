// Sprite entities: one picture that faces the view, or the entity's own way.
#include "renderer/models/sprites.h"

#include "effects/entity_effects.h"
#include "platform/batch.h"
#include "resources/model.h"
#include "resources/sprite.h"
#include "world/client_state.h"
#include "world/client_trace.h"
#include "world/view.h"

namespace {

// Turns a sprite entity into one textured quad. The entity's frame number picks a group and the
// clock picks a picture within it; the corners then lie along the entity's own axes or the view's,
// scaled about its origin. Effects of the model run before the hidden check, so a hidden sprite
// still gets them.
constexpr float CLEAR_SIGHT_FRACTION = 0.9999f;

bool ShowsThroughEverything(const ClientEntity& entity) {
    return entity.effects3 == LOOK_ON_TOP ||
           (entity.effects3 == LOOK_ON_TOP_IN_SIGHT &&
            Chase_WorldTrace(entity.origin, view_origin).fraction > CLEAR_SIGHT_FRACTION);
}

} // namespace

const SpriteFrame& R_CurrentSpriteFrame(const ClientEntity& entity) {
    const std::span<const SpriteGroup> groups = entity.model->sprite->groups;
    const auto count = static_cast<int>(groups.size());
    // The double modulo brings negative frame numbers into range too: with 4 groups, 5 gives 1 and
    // -1 gives 3. There must be at least one group.
    const SpriteGroup& group = groups[static_cast<size_t>((entity.frame % count + count) % count)];
    if (group.intervals.empty())
        return group.frames.front();

    const double time = std::fmod(cl.time + entity.anim_phase, group.intervals.back());
    // The intervals are end times. With ends 0.1, 0.2 and 0.3, a clock of 0.75 wraps to 0.15 and
    // picks the second frame. The search leaves out the last end, so the last frame is the
    // fallback.
    const auto current =
        std::find_if(group.intervals.begin(), group.intervals.end() - 1, [&](float end) { return end > time; });
    return group.frames[static_cast<size_t>(current - group.intervals.begin())];
}

void R_DrawSpriteEntity(ClientEntity& entity) {
    if (entity.model->effect.code != MODELFX_NONE)
        R_ModelAutoEffects(entity);
    if (entity.effects3 == LOOK_HIDDEN)
        return;

    const SpriteFrame& frame = R_CurrentSpriteFrame(entity);
    const Axes axes = entity.model->sprite->type == SPRITE_ORIENTED ? Math_AnglesToVectors(entity.angles)
                                                                    : Axes{view_forward, view_right, view_up};
    const auto corner = [&](float across, float upward) {
        return entity.origin + (axes.right * across + axes.up * upward) * entity.scale;
    };
    // In the mirror pass the depth test stays on, and the sight trace is not run.
    Batch_Begin(Primitive::Quads, {.texture = frame.texture,
                                   .env = TexEnv::Modulate,
                                   .depth_test = in_mirror_pass || !ShowsThroughEverything(entity),
                                   .depth_write = false});
    Batch_Color({.a = entity.alpha});
    Batch_Vertex(corner(frame.left, frame.down), 0, 1);
    Batch_Vertex(corner(frame.left, frame.up), 0, 0);
    Batch_Vertex(corner(frame.right, frame.up), 1, 0);
    Batch_Vertex(corner(frame.right, frame.down), 1, 1);
    Batch_End();
}
