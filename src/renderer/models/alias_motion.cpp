// The smoothing of an alias entity between updates.
#include "renderer/models/alias_motion.h"

#include "core/console.h"
#include "core/host_state.h"
#include "core/numbers.h"
#include "resources/alias.h"
#include "resources/model.h"
#include "world/client_state.h"

namespace {

// Finds where an entity stands and which two poses it is between. The entity remembers the start,
// source and goal of its last change; a new goal restarts that glide, and an unchanged one is
// answered from the time gone by. Origin and angles run on real time, as do MDL poses, while MD2
// poses run on cl.time.
constexpr double GLIDE_SECONDS = 0.1;
constexpr double GLIDE_MEMORY_SECONDS = 1;
constexpr double MD2_FRAME_SECONDS = 0.1;

float Progress(double elapsed, double length) {
    return static_cast<float>(Com_Clamp(elapsed / length, 0.0, 1.0));
}

float SlowedProgress(double elapsed, double length) {
    // A pause jumps to the goal. Otherwise slowmo stretches the glide: at 0.5, a tenth of a second
    // covers only half of GLIDE_SECONDS.
    return cl.paused ? 1 : Progress(elapsed * slowmo.value, length);
}

// Returns how far the glide has come.
float Advance(Glide& glide, Vec3 goal) {
    // A glide that never began, or began over a second ago, starts at the goal, so the entity does
    // not slide in from a stale place.
    if (glide.start == 0 || host_real_seconds - glide.start > GLIDE_MEMORY_SECONDS)
        glide = {host_real_seconds, goal, goal};
    if (glide.to == goal)
        return SlowedProgress(host_real_seconds - glide.start, GLIDE_SECONDS);
    // Starts from the previous goal, even if the last glide had not reached it.
    glide = {host_real_seconds, glide.to, goal};
    return 0;
}

const AliasFrame& CurrentFrame(const ClientEntity& entity, const AliasHeader& header, bool is_md2) {
    if (entity.frame >= 0 && entity.frame < header.frames.size())
        return header.frames[entity.frame];
    Con_DevWrite("%s: no such frame %d\n", is_md2 ? "R_SetupZ2AliasFrame" : "GL_DrawAliasBlendedFrame", entity.frame);
    return header.frames[0];
}

int CurrentPose(const AliasFrame& frame) {
    // With an interval of 0.1 and three poses, 0.75 seconds is step 7 and so the second pose.
    const auto step = static_cast<unsigned>(Com_TruncateToInt(cl.time / frame.interval));
    return frame.first_pose + static_cast<int>(step % static_cast<unsigned>(frame.pose_count));
}

} // namespace

Placement R_EntityTransformLerped(ClientEntity& entity, Placement goal) {
    const float moved = Advance(entity.lerp_move, goal.origin);
    const float turned = Advance(entity.lerp_turn, goal.angles);
    Vec3 angles = entity.lerp_turn.from;
    // Plain interpolation from 350 to 10 degrees would swing back through 340.
    for (int axis = 0; axis < 3; axis++)
        angles[axis] += turned * Math_AngleDelta(angles[axis], goal.angles[axis]);
    return {Lerp(entity.lerp_move.from, goal.origin, moved), angles};
}

PoseBlend R_BlendPoses(ClientEntity& entity, const AliasHeader& header) {
    const bool is_md2 = entity.model->alias_format == AliasFormat::Md2;
    const AliasFrame& frame = CurrentFrame(entity, header, is_md2);
    const int pose = CurrentPose(frame);
    const double now = is_md2 ? cl.time : host_real_seconds;

    // A model that was loaded again from a changed file may have fewer poses than it had.
    PoseGlide& glide = entity.lerp_pose;
    // Must come before the poses are returned, since callers index header.poses with them
    // unchecked.
    if (glide.model != entity.model || std::max(glide.from, glide.to) >= header.poses.size())
        glide = {entity.model, now, pose, pose};
    if (glide.to != pose) {
        glide = {entity.model, now, glide.to, pose};
        return {glide.from, glide.to};
    }

    const double elapsed = now - glide.start;
    const float plain = Progress(elapsed, is_md2 ? MD2_FRAME_SECONDS : frame.interval);
    return {glide.from, glide.to, is_md2 ? plain : SlowedProgress(elapsed, frame.interval), plain};
}
