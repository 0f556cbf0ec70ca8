// Angles, axes and planes.
#pragma once

#include "core/vec3.h"

#include <cstdint>

constexpr float DEGREES_TO_RADIANS = 0.017453292f;

struct Axes {
    Vec3 forward, right, up;
};

Axes Math_AnglesToVectors(Vec3 angles);

// A point in the frame of a turned model, whose y axis points left.
inline Vec3 Math_IntoFrame(const Axes& axes, Vec3 point) {
    return {Dot(point, axes.forward), -Dot(point, axes.right), Dot(point, axes.up)};
}

// Scales to unit length and returns the former length. A zero vector stays zero.
float Math_Normalize(Vec3& vector);

// Counter-clockwise, seen from the tip of the axis, which is a unit vector.
Vec3 Math_RotateAboutAxis(Vec3 axis, Vec3 point, float degrees);

// Into 0 to 360, on a grid of 65536 steps.
float Math_WrapAngle(float degrees);

// The shorter turn between two angles that are at most a turn and a half apart.
inline float Math_AngleDelta(float from, float to) {
    const float delta = to - from;
    return delta > 180 ? delta - 360 : delta < -180 ? delta + 360 : delta;
}

constexpr uint8_t PLANE_ANY = 5;

struct Plane {
    Vec3 normal;
    float dist = 0;
    uint8_t type = PLANE_ANY; // 0, 1 or 2 when the normal is that axis

    bool IsAxial() const { return type < 3; }

    // Positive in front.
    float DistanceTo(const Vec3& point) const { return (IsAxial() ? point[type] : Dot(normal, point)) - dist; }
};

enum PlaneSide { SIDE_FRONT = 1, SIDE_BACK = 2, SIDE_BOTH = 3 };

// A box that only touches the plane from the front is in front.
int BoxOnPlaneSide(Vec3 mins, Vec3 maxs, const Plane& plane);

// For walking a tree: as above, but a box that only touches an axial plane from behind is behind.
inline int BoxOnNodeSide(Vec3 mins, Vec3 maxs, const Plane& plane) {
    if (!plane.IsAxial())
        return BoxOnPlaneSide(mins, maxs, plane);
    return plane.dist <= mins[plane.type] ? SIDE_FRONT : plane.dist >= maxs[plane.type] ? SIDE_BACK : SIDE_BOTH;
}

// Boxes that touch overlap.
inline bool BoxesOverlap(Vec3 a_mins, Vec3 a_maxs, Vec3 b_mins, Vec3 b_maxs) {
    // Without a branch for each side, none of which a processor could predict.
    const int sides_apart = (a_mins.x > b_maxs.x) + (a_mins.y > b_maxs.y) + (a_mins.z > b_maxs.z) +
                            (a_maxs.x < b_mins.x) + (a_maxs.y < b_mins.y) + (a_maxs.z < b_mins.z);
    return sides_apart == 0;
}
