// The unit vectors that alias-model vertices index for shading.
#include "core/vertex_normals.h"

#include <numbers>
#include <vector>

namespace {

std::vector<Vec3> Icosahedron() {
    constexpr float PHI = std::numbers::phi_v<float>;
    std::vector<Vec3> corners;
    for (float a : {1.0f, -1.0f})
        for (float b : {PHI, -PHI})
            for (Vec3 corner : {Vec3{0, a, b}, Vec3{a, b, 0}, Vec3{b, 0, a}})
                corners.push_back(Normalized(corner));
    return corners;
}

// Adds the middle of every edge. Two corners share an edge when the cosine of their angle exceeds `edge_cosine`.
void Subdivide(std::vector<Vec3>& corners, float edge_cosine) {
    const size_t count = corners.size();
    for (size_t i = 0; i < count; i++)
        for (size_t j = i + 1; j < count; j++)
            if (Dot(corners[i], corners[j]) > edge_cosine)
                corners.push_back(Normalized(corners[i] + corners[j]));
}

std::array<Vec3, NUM_VERTEX_NORMALS> BuildNormals() {
    std::vector<Vec3> corners = Icosahedron();
    Subdivide(corners, 0.4f);  // edges span 63 degrees
    Subdivide(corners, 0.75f); // edges span 32 or 36 degrees

    // Taken with a stride, so that any leading run of the table covers the whole sphere: auras use the first 128.
    constexpr size_t STRIDE = 61;
    std::array<Vec3, NUM_VERTEX_NORMALS> normals;
    for (size_t i = 0; i < normals.size(); i++)
        normals[i] = corners.at(i * STRIDE % normals.size());
    return normals;
}

} // namespace

const std::array<Vec3, NUM_VERTEX_NORMALS> vertex_normals = BuildNormals();
