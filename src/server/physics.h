// The physics frame.
#pragma once

#include "core/host_state.h"

struct edict;

// The length of the frame, in the precision of the entities' fields.
inline float SV_FrameSeconds() {
    return static_cast<float>(host_frame_seconds);
}

// Whether the physics knows the movement type, of which a player may have fewer than other entities.
bool SV_CanMove(const edict& entity, bool is_player);

// Lets every entity think when that is due and move by its movement type, and advances the server's time by
// host_frame_seconds.
void SV_Physics();
