// The lean of a player who moves sideways: the client rolls the view by it, and the server the body.
#pragma once

#include "core/cvar.h"
#include "core/math.h"

// Registered by V_Setup, on a dedicated server too.
inline cvar cl_rollspeed{"cl_rollspeed", "200"};
inline cvar cl_rollangle{"cl_rollangle", "2.0"};

// In degrees.
inline float V_RollFromVelocity(Vec3 angles, Vec3 velocity) {
    const float sideways = Dot(velocity, Math_AnglesToVectors(angles).right);
    const float speed = std::abs(sideways);
    const float roll = sideways < 0 ? -cl_rollangle.value : cl_rollangle.value;
    return speed < cl_rollspeed.value ? roll * speed / cl_rollspeed.value : roll;
}
