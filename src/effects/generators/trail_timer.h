// The timer that paces an entity's trail or flame, whatever the frame rate.
#pragma once

#include "world/client_state.h"

constexpr double TRAIL_INTERVAL = 0.01;

// Whether the entity may spawn now; if so, its timer starts again.
inline bool R_ClaimTrailTimer(ClientEntity& entity) {
    if (entity.trail_time >= cl.time)
        return false;
    entity.trail_time = cl.time + TRAIL_INTERVAL;
    return true;
}
