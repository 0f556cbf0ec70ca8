// Angles, axes and planes.
#include "core/math.h"

#include "core/numbers.h"

// Turns angles in degrees into axes, rotates points, wraps angles and sorts boxes against planes.
// The functions share no state.
Axes Math_AnglesToVectors(Vec3 angles) {
    const Vec3 radians = angles * DEGREES_TO_RADIANS;
    const float sp = std::sin(radians[PITCH]), cp = std::cos(radians[PITCH]);
    const float sy = std::sin(radians[YAW]), cy = std::cos(radians[YAW]);
    const float sr = std::sin(radians[ROLL]), cr = std::cos(radians[ROLL]);
    return {
        .forward = {cp * cy, cp * sy, -sp},
        .right = {-sr * sp * cy + cr * sy, -sr * sp * sy - cr * cy, -sr * cp},
        .up = {cr * sp * cy + sr * sy, cr * sp * sy - sr * cy, cr * cp},
    };
}

float Math_Normalize(Vec3& vector) {
    const float length = Length(vector);
    vector = Normalized(vector);
    return length;
}

// Splits the point into a part along the axis, which the turn leaves alone, and a part across it,
// which turns.
Vec3 Math_RotateAboutAxis(Vec3 axis, Vec3 point, float degrees) {
    const float sine = std::sin(degrees * DEGREES_TO_RADIANS), cosine = std::cos(degrees * DEGREES_TO_RADIANS);
    const Vec3 along = axis * Dot(point, axis);
    return along + (point - along) * cosine + Cross(axis, point) * sine;
}

float Math_WrapAngle(float degrees) {
    constexpr int STEPS = 65536;
    // The mask drops whole turns, for negative angles too: -90 is step -16384, which becomes
    // 49152, or 270 degrees.
    return static_cast<float>((Com_TruncateToInt(degrees * (STEPS / 360.0)) & (STEPS - 1)) * (360.0 / STEPS));
}

int BoxOnPlaneSide(Vec3 mins, Vec3 maxs, const Plane& plane) {
    const Vec3 at_mins = Scaled(plane.normal, mins), at_maxs = Scaled(plane.normal, maxs);
    // Summed, these are the dot products of the corners farthest along and against the normal, so
    // two corners decide for eight.
    const Vec3 far = Max(at_mins, at_maxs), near = Min(at_mins, at_maxs);
    return (far.x + far.y + far.z >= plane.dist ? SIDE_FRONT : 0) |
           (near.x + near.y + near.z < plane.dist ? SIDE_BACK : 0);
}
