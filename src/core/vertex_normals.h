// The unit vectors that alias-model vertices index for shading.
#pragma once

#include "core/vec3.h"

#include <array>

constexpr int NUM_VERTEX_NORMALS = 162;

// The corners of an icosahedron subdivided twice. Model files store indices into it, so the order never changes.
extern const std::array<Vec3, NUM_VERTEX_NORMALS> vertex_normals;
