// Meshes put together from turned parts. Built again with other angles, a mesh is the next pose of the same model.
#pragma once

#include "sample/models/materials.h"

#include <initializer_list>

namespace sample {

// A local coordinate system. Models face along x, with y to their left and z up. Angles are in degrees.
struct Place {
    Vec3 x = {1, 0, 0}, y = {0, 1, 0}, z = {0, 0, 1};
    Vec3 origin;

    Vec3 Point(Vec3 local) const { return origin + x * local.x + y * local.y + z * local.z; }
    Vec3 Normal(Vec3 local) const;

    Place At(float forward, float left, float up) const { return {x, y, z, Point({forward, left, up})}; }
    Place Sized(float forward, float left, float up) const { return {x * forward, y * left, z * up, origin}; }
    Place Sized(float factor) const { return Sized(factor, factor, factor); }
    Place Yaw(float degrees) const;   // x turns toward y
    Place Pitch(float degrees) const; // z turns toward x
    Place Roll(float degrees) const;  // y turns toward z
    // With z pointing where x did, for parts that lie lengthwise.
    Place Forward() const { return Pitch(90); }
};

struct ProfilePoint {
    float radius = 0, height = 0;
};

class Mesh {
public:
    // Turns a profile, given from the bottom up, about z. Up to six sides are flat facets; more are shaded as round.
    void Lathe(const Place& place, Material material, int sides, std::initializer_list<ProfilePoint> profile);

    void Ball(const Place& place, Material material, float radius, int sides = 8);
    void Ring(const Place& place, Material material, float radius, float thickness, int sides = 12);
    void Rod(const Place& place, Material material, Vec3 from, Vec3 to, float radius, int sides = 4);
    void Gear(const Place& place, Material material, float radius, int teeth);

    std::vector<formats::PoseVertex> vertices;
    std::vector<formats::SkinPoint> skin_points;
    std::vector<formats::Triangle> triangles;
};

} // namespace sample
