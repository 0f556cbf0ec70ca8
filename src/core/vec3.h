// Three floats: a point, a direction, a colour, or angles in degrees (pitch, yaw, roll).
#pragma once

#include <cmath>

// The components of a Vec3 that holds angles.
enum AngleIndex { PITCH, YAW, ROLL };

struct Vec3 {
    float x = 0, y = 0, z = 0;

    constexpr float& operator[](int axis) { return axis == 0 ? x : axis == 1 ? y : z; }
    constexpr float operator[](int axis) const { return axis == 0 ? x : axis == 1 ? y : z; }
    constexpr bool operator==(const Vec3&) const = default;

    constexpr Vec3 operator-() const { return {-x, -y, -z}; }
    constexpr Vec3 operator+(Vec3 v) const { return {x + v.x, y + v.y, z + v.z}; }
    constexpr Vec3 operator-(Vec3 v) const { return {x - v.x, y - v.y, z - v.z}; }
    constexpr Vec3 operator*(float s) const { return {x * s, y * s, z * s}; }
    constexpr Vec3 operator/(float s) const { return {x / s, y / s, z / s}; }
    constexpr Vec3& operator+=(Vec3 v) { return *this = *this + v; }
    constexpr Vec3& operator-=(Vec3 v) { return *this = *this - v; }
    constexpr Vec3& operator*=(float s) { return *this = *this * s; }
};

constexpr Vec3 operator*(float s, Vec3 v) {
    return v * s;
}

constexpr float Dot(Vec3 a, Vec3 b) {
    return a.x * b.x + a.y * b.y + a.z * b.z;
}

constexpr Vec3 Cross(Vec3 a, Vec3 b) {
    return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x};
}

inline float Length(Vec3 v) {
    return std::sqrt(Dot(v, v));
}

// A zero vector stays zero.
inline Vec3 Normalized(Vec3 v) {
    const float length = Length(v);
    return length == 0 ? v : v * (1 / length);
}

constexpr Vec3 Lerp(Vec3 from, Vec3 to, float fraction) {
    return from + (to - from) * fraction;
}

// The same value on every axis.
constexpr Vec3 Splat(float value) {
    return {value, value, value};
}

// Scaled, Min and Max work axis by axis.
constexpr Vec3 Scaled(Vec3 a, Vec3 b) {
    return {a.x * b.x, a.y * b.y, a.z * b.z};
}

constexpr Vec3 Min(Vec3 a, Vec3 b) {
    return {b.x < a.x ? b.x : a.x, b.y < a.y ? b.y : a.y, b.z < a.z ? b.z : a.z};
}

constexpr Vec3 Max(Vec3 a, Vec3 b) {
    return {b.x > a.x ? b.x : a.x, b.y > a.y ? b.y : a.y, b.z > a.z ? b.z : a.z};
}

inline bool IsFinite(Vec3 v) {
    return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z);
}
