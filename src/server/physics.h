// The physics frame.
#pragma once

#include "core/host_state.h"

// The length of the frame, in the precision of the entities' fields.
inline float SV_FrameSeconds() {
    return static_cast<float>(host_frame_seconds);
}

// Lets every entity think when that is due and move by its movement type, and advances the server's time by
// host_frame_seconds.
void SV_Physics();
